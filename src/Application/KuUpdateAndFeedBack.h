// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "FeedBack/KuFeedBackManager.h"
#include "FeedBack/KuVersionCheck.h"
#include "KuEngineTypes.h"

class KuDesktop;
class KuFeedBackWindow;
class KuMainWindow;

// The update check in the main window's header, the feedback window, and the links to the
// maker's pages: each a request to the maker's web service or the user's browser, and what the
// window says of its answer.
class KuUpdateAndFeedBack : public QObject {
    Q_OBJECT
  public:
    struct Services {
        // The web service; by default the shared manager.
        const KuFeedBackManager* feedBackManager = nullptr;
        // The user's browser.
        std::shared_ptr<KuDesktop> desktop;
        // Ends the application, once the feedback offered at quit is dealt with.
        std::function<void()> terminate;
        // The threats the latest scan found, sent along with the feedback.
        std::function<const std::optional<ScanResult>&()> foundThreats;
    };

    KuUpdateAndFeedBack(KuMainWindow& mainWindow, KuFeedBackWindow& feedBackWindow,
                        Services services);

    void submitFeedBack();
    void closeFeedBackWindow();
    // The feedback window as a sheet over the main window.
    void offerFeedBackSheet();
    // The feedback window in place of the main window, as the user quits.
    void offerFeedBackAtQuit();
    void versionCheck();
    void vistMainPageAction();
    void vistTolvanePageAction();

    // What the update check found: 0 before one, else a KuVersionStatus.
    qint64 versionStatus() const { return versionStatus_; }

    static constexpr const char* kHomePage = "http://www.tolvane.com/";
    static constexpr const char* kProductPage = "http://www.tolvane.com/tolvane-dezizavure.html";

  private:
    void finishVersionCheck(const std::optional<KuFeedBackReply>& reply,
                            const std::optional<KuWebServiceError>& error, bool finished);
    void finishFeedBack(const std::optional<KuWebServiceError>& error,
                        const KuFeedBackVerdict& verdict);
    void showVersionStatus(KuVersionStatus status, const QString& published, const QString& reason);
    void openOrShow(const QUrl& url);
    const KuFeedBackManager& feedBackManager() const;

    KuMainWindow& mainWindow_;
    KuFeedBackWindow& feedBackWindow_;
    Services services_;
    qint64 versionStatus_ = 0;
    // The feedback window was offered because the user asked to quit.
    bool feedBackAtQuit_ = false;
};
