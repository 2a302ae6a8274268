// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "Application/KuEngineReport.h"
#include "Application/KuOutlineDataSource.h"
#include "Application/KuTrojanItem.h"
#include "KuEngineTypes.h"
#include "Session/Outcome.h"

class QTreeView;
class KuDesktop;
class KuDetailWindow;
class KuMainWindow;
class KuOutlineModel;
class KuTableColumn;

// The threats a scan found, in the main window's tree, and the files of one of them (or the
// account of a removal or restore) in the detail sheet: the outline views' data source and the
// sheet's actions.
class KuThreatTree : public QObject, public KuOutlineDataSource {
    Q_OBJECT
  public:
    using ItemArray = std::shared_ptr<std::vector<KuTrojanItem>>;

    KuThreatTree(KuMainWindow& mainWindow, KuDetailWindow& detailWindow,
                 std::shared_ptr<KuDesktop> desktop);
    // The views that are still there stop asking this tree for their rows.
    ~KuThreatTree() override;

    // What a scan found: the tree lists each threat, and the window says how many files.
    void showThreats(const Session::ThreatListing& found);
    // Before a scan or for another target: no threats, and a sheet named as it is at rest.
    void clear();
    // What the detail sheet lists from now on, under its title.
    void setDetailItems(const QString& title, const std::vector<KuPathAccount>& accounts);

    int numberOfChildrenOfItem(const QTreeView* view, const QVariant& item) const override;
    QVariant child(const QTreeView* view, int index, const QVariant& item) const override;
    bool isItemExpandable(const QTreeView* view, const QVariant& item) const override;
    QVariant objectValueForTableColumn(const QTreeView* view, const KuTableColumn* column,
                                       const QVariant& item) const override;
    void willDisplayCell(const QTreeView* view, bool drawsWithImageTextCell, KuCellAppearance& cell,
                         const KuTableColumn* column, const QVariant& item) const override;

    // A threat's row was chosen: the sheet lists its files.
    void outlineViewButtonAction(int clickedRow);
    void showDetailWindow();
    void closeDetailWindow();
    void showFileInFinder();

    const std::optional<ScanResult>& scanResultDictionary() const { return scanResultDictionary_; }
    const QMap<QString, ItemArray>& trojanItemDict() const { return trojanItemDict_; }

  private:
    void createOutlineModels();
    // The threat selected in the tree, else the first one; empty when none was found.
    QString selectedThreat() const;
    static QString filesOfTitle(const QString& threat);

    KuMainWindow& mainWindow_;
    KuDetailWindow& detailWindow_;
    std::shared_ptr<KuDesktop> desktop_;
    // The views outlive the tree or not, as their windows' owner decides.
    QPointer<QTreeView> trojanOutlineView;
    QPointer<QTreeView> detailOutlineView;
    KuOutlineModel* trojanModel_ = nullptr;
    KuOutlineModel* detailModel_ = nullptr;
    const KuTableColumn* trojanNameColumn = nullptr;
    const KuTableColumn* trojanFileColumn = nullptr;
    const KuTableColumn* fileNameColumn = nullptr;
    const KuTableColumn* fileFolderColumn = nullptr;
    const KuTableColumn* fileSizeColumn = nullptr;
    const KuTableColumn* fileStatusColumn = nullptr;
    std::optional<ScanResult> scanResultDictionary_;
    QMap<QString, ItemArray> trojanItemDict_;
    // The rows of the detail sheet: a threat's files, or the account of the latest removal.
    ItemArray trojanItemArray;
};
