#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace dravenholt {

// Filters the files of the open-file chooser by the program's own patterns ("*.ods;*.ots",
// "*.*" for every name), so that the chooser can show the program's captions word for word:
// Qt would read those captions' patterns differently (blanks between patterns, "*.*" as
// "names with a dot"). Folders always show.
class ChooserFilter final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ChooserFilter(QObject* parent = nullptr);

    // Semicolon-separated wildcards, matched without regard to case.
    void SetPatterns(const QString& patterns);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setSourceModel(QAbstractItemModel* model) override;
    // Sorting is the file model's own (folders first, numbers by value): rows keep its order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool IsFolder(const QModelIndex& sourceIndex) const;
    bool Matches(const QString& name) const;

    QList<QRegularExpression> m_patterns;
};

} // namespace dravenholt
