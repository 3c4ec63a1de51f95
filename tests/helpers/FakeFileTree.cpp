#include "FileTree.h"

#include "fakes/FakeFileSystem.h"
#include "helpers/NativeFileSystem.h"

namespace dravenholt::testing {

namespace {

// The fake in the form of the system the test runs on, with its rule for the case of names.
class FakeFileTree final : public FileTree {
public:
    FakeFileTree()
    {
        m_files.form = NativeFileSystem().Form();
        m_files.namesIgnoreCase = m_files.form.networkPaths;
        m_top = m_files.form.networkPaths ? QStringLiteral("C:\\tree") : QStringLiteral("/tree");
        m_files.AddFolder(m_top);
    }

    QString Adapter() const override { return QStringLiteral("the fake"); }
    FileSystem& Files() const override { return m_files; }
    QString Top() const override { return m_top; }
    void MakeFolder(const QString& name, quint32 attributes) override
    {
        m_files.AddFolder(PathOf(name), attributes);
    }
    void MakeFile(const QString& name, quint32 attributes) override
    {
        m_files.AddFile(PathOf(name), attributes);
    }
    void MakeLink(const QString& name, const QString& target) override
    {
        m_files.AddLink(PathOf(name), PathOf(target));
    }
    void SetModified(const QString& name, const QDateTime& moment) override
    {
        m_files.SetModified(PathOf(name), moment);
    }
    std::function<void()> Refuse(const QString& name) override
    {
        m_files.refused.append(PathOf(name));
        return [this] { m_files.refused.clear(); };
    }

private:
    mutable FakeFileSystem m_files;
    QString m_top;
};

} // namespace

std::unique_ptr<FileTree> MakeFakeTree()
{
    return std::make_unique<FakeFileTree>();
}

} // namespace dravenholt::testing
