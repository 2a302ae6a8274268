// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuThreatTree.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <set>

#include "Application/KuDesktop.h"
#include "Application/KuOutlineModel.h"
#include "Application/KuStringTable.h"
#include "Application/widgets/KuImageTextCell.h"
#include "Application/widgets/KuImageTextCellDelegate.h"
#include "Application/windows/KuDetailWindow.h"
#include "Application/windows/KuMainWindow.h"
#include "Words/KuBrenloUtil.h"

Q_DECLARE_METATYPE(const KuTrojanItem*)

namespace {

const KuTrojanItem* trojanItemOf(const QVariant& item) {
    return item.canConvert<const KuTrojanItem*>() ? item.value<const KuTrojanItem*>() : nullptr;
}

}  // namespace

KuThreatTree::KuThreatTree(KuMainWindow& mainWindow, KuDetailWindow& detailWindow,
                           std::shared_ptr<KuDesktop> desktop)
    : mainWindow_(mainWindow),
      detailWindow_(detailWindow),
      desktop_(std::move(desktop)),
      trojanOutlineView(mainWindow.threatView()),
      detailOutlineView(detailWindow.outlineView()) {
    createOutlineModels();
}

KuThreatTree::~KuThreatTree() {
    for (QTreeView* view : {trojanOutlineView.data(), detailOutlineView.data()}) {
        if (view) view->setModel(nullptr);
    }
}

void KuThreatTree::createOutlineModels() {
    trojanModel_ = new KuOutlineModel(trojanOutlineView, *this, trojanOutlineView);
    trojanNameColumn = trojanModel_->addColumn(tr("Threat"));
    trojanFileColumn = trojanModel_->addColumn(tr("Files"));
    mainWindow_.setThreatModel(trojanModel_);

    detailModel_ = new KuOutlineModel(detailOutlineView, *this, detailOutlineView);
    fileNameColumn = detailModel_->addColumn(tr("Name"), /*drawsWithImageTextCell=*/true);
    fileFolderColumn = detailModel_->addColumn(tr("Folder"));
    fileSizeColumn = detailModel_->addColumn(tr("Size"));
    fileStatusColumn = detailModel_->addColumn(tr("Status"));
    detailWindow_.setModel(detailModel_, KuTrojanItem::kIconSize);

    // File names are drawn by image-and-text cells; the display hook's image and inset reach
    // each row's cell through the model. A row is as tall as its icon or its text, whichever is
    // taller, with room above and below.
    auto* cells = new KuImageTextCellDelegate(detailOutlineView);
    cells->setRowHeight(
        std::max(KuTrojanItem::kIconSize, detailOutlineView->fontMetrics().height()) + 6);
    detailOutlineView->setItemDelegateForColumn(0, cells);
    cells->setWillDisplayCell([](KuImageTextCell& cell, const QModelIndex& index) {
        cell.setIsOffsetX(index.data(KuOutlineModel::kIsOffsetXRole).toBool());
        QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        cell.setImage(icon.isNull() ? QImage() : icon.pixmap(KuTrojanItem::kIconSize).toImage());
    });
}

void KuThreatTree::showThreats(const Session::ThreatListing& found) {
    scanResultDictionary_ = found.threats;
    int total = 0;
    for (const auto& [name, paths] : found.threats) {
        auto items = std::make_shared<std::vector<KuTrojanItem>>();
        items->reserve(paths.size());
        for (const auto& path : paths) items->emplace_back(path, found.sizeOf(path).value_or(0));
        trojanItemDict_.insert(QString::fromStdString(name), items);
        total += static_cast<int>(items->size());
    }
    trojanModel_->reloadData();
    mainWindow_.showCountMessage(stringTableText("Found %d files were infected", total), total);
}

void KuThreatTree::clear() {
    trojanItemDict_.clear();
    trojanItemArray = nullptr;
    detailWindow_.setWindowTitle(QCoreApplication::translate("KuDetailWindow", "Infected files"));
    trojanModel_->reloadData();
}

int KuThreatTree::numberOfChildrenOfItem(const QTreeView* view, const QVariant&) const {
    if (view == detailOutlineView) {
        return trojanItemArray ? static_cast<int>(trojanItemArray->size()) : 0;
    }
    if (view == trojanOutlineView) {
        return scanResultDictionary_ ? static_cast<int>(scanResultDictionary_->size()) : 0;
    }
    return 0;
}

QVariant KuThreatTree::child(const QTreeView* view, int index, const QVariant&) const {
    if (index < 0 || index >= numberOfChildrenOfItem(view, QVariant())) return {};
    if (view == detailOutlineView) {
        return QVariant::fromValue(
            static_cast<const KuTrojanItem*>(&(*trojanItemArray)[static_cast<size_t>(index)]));
    }
    if (view == trojanOutlineView) {
        return QString::fromStdString(std::next(scanResultDictionary_->begin(), index)->first);
    }
    return {};
}

bool KuThreatTree::isItemExpandable(const QTreeView*, const QVariant&) const { return false; }

QVariant KuThreatTree::objectValueForTableColumn(const QTreeView* view, const KuTableColumn* column,
                                                 const QVariant& item) const {
    if (view == detailOutlineView) {
        const KuTrojanItem* file = trojanItemOf(item);
        if (!file) return {};
        if (column == fileNameColumn) return file->fileName();
        if (column == fileFolderColumn) return QFileInfo(file->displayPath()).path();
        // A file a removal dealt with has no size worth showing: it may be gone.
        if (column == fileSizeColumn) {
            return file->outcome().isEmpty()
                       ? QString::fromStdString(convertSizeByB(
                             file->fileSize(), QLocale().decimalPoint().toStdString()))
                       : QString();
        }
        if (column == fileStatusColumn) {
            return file->outcome().isEmpty() ? tr("infected") : file->outcome();
        }
        return {};
    }
    if (view == trojanOutlineView) {
        QString name = item.toString();
        if (column == trojanNameColumn) return name;
        if (column == trojanFileColumn) {
            ItemArray items = trojanItemDict_.value(name);
            int count = items ? static_cast<int>(items->size()) : 0;
            return stringTableText("Infection of %d files", count);
        }
        return {};
    }
    return {};
}

void KuThreatTree::willDisplayCell(const QTreeView*, bool drawsWithImageTextCell,
                                   KuCellAppearance& cell, const KuTableColumn* column,
                                   const QVariant& item) const {
    if (!drawsWithImageTextCell) return;
    cell.isOffsetX = true;
    const KuTrojanItem* file = trojanItemOf(item);
    cell.image = (column == fileNameColumn && file) ? file->fileIcon() : QIcon();
}

void KuThreatTree::outlineViewButtonAction(int clickedRow) {
    QString name = trojanModel_->itemAtRow(clickedRow).toString();
    if (name.isEmpty() || !trojanItemDict_.contains(name)) return;
    trojanItemArray = trojanItemDict_.value(name);
    detailWindow_.setWindowTitle(filesOfTitle(name));
    showDetailWindow();
}

QString KuThreatTree::selectedThreat() const {
    if (trojanItemDict_.isEmpty()) return {};
    const QModelIndex current = trojanOutlineView->currentIndex();
    const QString name =
        current.isValid() ? trojanModel_->itemAtRow(current.row()).toString() : QString();
    return trojanItemDict_.contains(name) ? name : trojanItemDict_.firstKey();
}

QString KuThreatTree::filesOfTitle(const QString& threat) {
    // The sheet names the threat whose files it lists.
    return QCoreApplication::translate("KuDetailWindow", "Files of %1").arg(threat);
}

void KuThreatTree::setDetailItems(const QString& title,
                                  const std::vector<KuPathAccount>& accounts) {
    // One row a file: the first account of it, which for a file that stayed says why.
    auto items = std::make_shared<std::vector<KuTrojanItem>>();
    std::set<std::string> listed;
    for (const auto& account : accounts) {
        if (account.isFile && listed.insert(account.path).second) {
            items->emplace_back(account.path, account.said());
        }
    }
    trojanItemArray = items;
    detailWindow_.setWindowTitle(title);
}

void KuThreatTree::showDetailWindow() {
    // Right after a scan, before any threat was chosen: the selected threat's files, else the
    // first one's.
    if (!trojanItemArray) {
        const QString threat = selectedThreat();
        trojanItemArray = trojanItemDict_.value(threat);
        if (!threat.isEmpty()) detailWindow_.setWindowTitle(filesOfTitle(threat));
    }
    detailWindow_.setWindowModality(Qt::WindowModal);
    detailWindow_.open();
    detailModel_->reloadData();
    detailWindow_.fitColumns();
    // The keyboard starts on the first file, chosen, so "Show in file manager" works at once.
    detailWindow_.selectFirstRow();
}

void KuThreatTree::closeDetailWindow() {
    detailWindow_.hide();
    detailWindow_.done(QDialog::Accepted);
}

void KuThreatTree::showFileInFinder() {
    // With no row selected there is nothing to reveal.
    QModelIndexList rows = detailOutlineView->selectionModel()->selectedRows();
    if (rows.isEmpty() || !trojanItemArray) return;
    const KuTrojanItem* file = trojanItemOf(detailModel_->itemAtRow(rows.first().row()));
    if (!file) return;
    QString path = file->displayPath();
    if (desktop_->revealFile(path)) return;
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("Infected file"),
                        tr("The file lies here:") + "\n" + path, QMessageBox::Ok, &detailWindow_);
    box->setObjectName("revealFallbackBox");
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->button(QMessageBox::Ok)->setText(tr("OK"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
