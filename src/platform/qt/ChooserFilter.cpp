#include "ChooserFilter.h"

#include <QFileSystemModel>

#include <algorithm>

namespace dravenholt {

ChooserFilter::ChooserFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ChooserFilter::SetPatterns(const QString& patterns)
{
    m_patterns.clear();
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "*.*" is every name, with a dot or without, as the program means it.
        const QString wildcard = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
        m_patterns.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(wildcard),
                               QRegularExpression::CaseInsensitiveOption));
    }
    invalidateFilter();
}

void ChooserFilter::setSourceModel(QAbstractItemModel* model)
{
    // The chooser's own name filter, which cannot read the program's patterns, would hide
    // files before they come here: it may only grey them out, and flags() decides.
    if (auto* files = qobject_cast<QFileSystemModel*>(model))
        files->setNameFilterDisables(true);
    QSortFilterProxyModel::setSourceModel(model);
}

void ChooserFilter::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
}

bool ChooserFilter::IsFolder(const QModelIndex& sourceIndex) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    return files && files->isDir(sourceIndex);
}

bool ChooserFilter::Matches(const QString& name) const
{
    return std::any_of(
        m_patterns.cbegin(), m_patterns.cend(),
        [&](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); });
}

bool ChooserFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return IsFolder(index) || Matches(index.data().toString());
}

Qt::ItemFlags ChooserFilter::flags(const QModelIndex& index) const
{
    // Every file shown here is one the patterns take, whatever the chooser's own filter says.
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return flags;
}

} // namespace dravenholt
