// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <map>

#include "AppFixture.h"
#include "MakerService.h"
#include "Platform/DiagnosticLog.h"

namespace {

// The controller wired to the stand-in for the maker's web service.
class FeedBackTest : public AppFixture {
  protected:
    FeedBackTest()
        : manager({.serviceBase = maker.base(),
                   .systemInfo = {},
                   .timeout = std::chrono::seconds(5),
                   .allowPlainHttpFeedback = true}) {
        settings.feedBackManager = &manager;
    }

    // Quits after an infected scan, so the feedback window is up, and fills it in.
    void openFeedBack(const QString& mail, const QString& message) {
        infect();
        scanNow();
        app().terminateApp();
        ASSERT_TRUE(app().feedBackWindow()->isVisible());
        in<QLineEdit>(app().feedBackWindow(), "mailText")->setText(mail);
        in<QPlainTextEdit>(app().feedBackWindow(), "detailText")->setPlainText(message);
    }

    std::map<std::string, std::string> receivedForm() const {
        std::map<std::string, std::string> form;
        const auto posts = maker.state()["posts"];
        if (posts.size() != 1) {
            ADD_FAILURE() << "posts: " << posts.size();
            return form;
        }
        for (const auto& part : posts[0]["parts"]) {
            form[part["name"].get<std::string>()] = part.value("text", "(not UTF-8)");
        }
        return form;
    }
    // The app's own line about each exchange, without the facts library's lines.
    static std::vector<std::string> exchangeLines(const Platform::LogCapture& log) {
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) {
            if (line.starts_with("finished:")) lines.push_back(line);
        }
        return lines;
    }
    void press(const char* name) { in<QPushButton>(app().feedBackWindow(), name)->click(); }
    QString mailError() {
        return in<QLabel>(app().feedBackWindow(), "emailErrorTextField")->text();
    }

    MakerService maker;
    KuFeedBackManager manager;
};

TEST_F(FeedBackTest, AddressesThatFailTheTestSendNothing) {
    for (const char* mail : {"alice@example", " alice@example.com", "alice@example.com ",
                             "alice@example.museum", "two@at@example.com"}) {
        SCOPED_TRACE(mail);
        if (!app().feedBackWindow()->isVisible()) openFeedBack(mail, "hello");
        in<QLineEdit>(app().feedBackWindow(), "mailText")->setText(mail);
        press("feedBackSubmitButton");
        EXPECT_EQ(mailError(), "Is not a valid email address");
        EXPECT_TRUE(app().feedBackWindow()->isVisible());
        EXPECT_TRUE(in<QPushButton>(app().feedBackWindow(), "feedBackSubmitButton")->isEnabled());
    }
    QTest::qWait(50);
    EXPECT_TRUE(maker.state()["posts"].empty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(FeedBackTest, ValidFeedbackIsSentWithTheInfectedPathsAndEndsTheApp) {
    openFeedBack("alice@example.com", "It found two.");
    Platform::LogCapture log;
    press("feedBackSubmitButton");
    EXPECT_FALSE(in<QPushButton>(app().feedBackWindow(), "feedBackSubmitButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(terminations, 1, 10000);
    EXPECT_FALSE(app().feedBackWindow()->isVisible());
    auto lines = exchangeLines(log);
    EXPECT_TRUE(in<QPushButton>(app().feedBackWindow(), "feedBackSubmitButton")->isEnabled());

    auto form = receivedForm();
    EXPECT_EQ(form["mail"], "alice@example.com");
    EXPECT_EQ(form["feedback"], "It found two.");
    EXPECT_NE(form["xml"].find(host("/Library/Application Support/google/startp")),
              std::string::npos);
    EXPECT_NE(form["xml"].find("OSX/Sabpab.A"), std::string::npos);
    EXPECT_EQ(lines, std::vector<std::string>{"finished:1 error:(null)"});
}

TEST_F(FeedBackTest, BlankAddressIsSentAsTypedAndEmptyFieldsAreLeftOut) {
    openFeedBack("   ", "");
    press("feedBackSubmitButton");
    QTRY_COMPARE_WITH_TIMEOUT(terminations, 1, 10000);
    auto form = receivedForm();
    EXPECT_EQ(form["mail"], "   ");
    EXPECT_EQ(form.count("feedback"), 0u);
}

TEST_F(FeedBackTest, FailedPostEndsTheAppAllTheSame) {
    KuFeedBackManager unreachable({.serviceBase = "http://127.0.0.1:1",
                                   .systemInfo = {},
                                   .timeout = std::chrono::seconds(5),
                                   .allowPlainHttpFeedback = true});
    settings.feedBackManager = &unreachable;
    openFeedBack("", "a message alone");
    Platform::LogCapture log;
    press("feedBackSubmitButton");
    QTRY_COMPARE_WITH_TIMEOUT(terminations, 1, 10000);
    auto lines = exchangeLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("finished:0 error:Error Domain=libcurl")) << lines[0];
}

TEST_F(FeedBackTest, UpdateCheckShowsEachOutcomeAndANewerVersionOpensTheProductPage) {
    auto* check = button("versionCheckButton");
    struct Step {
        nlohmann::json reply;
        qint64 status;
    };
    // The local version is 1.2 (set by the test's main).
    for (const auto& step :
         {Step{{{"mode", "document"}, {"version", "1.2.1"}}, 1},
          // A reply without a readable version shows the failure, never "latest".
          Step{{{"mode", "not-found"}}, 2}, Step{{{"mode", "document"}, {"version", "soon"}}, 2},
          Step{{{"mode", "cut"}}, 2}, Step{{{"mode", "document"}, {"version", "1.10"}}, 3}}) {
        SCOPED_TRACE(step.reply.dump());
        maker.setVersionReply(step.reply);
        check->click();
        EXPECT_FALSE(check->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 10000);
        EXPECT_EQ(app().versionStatus(), step.status);
        EXPECT_FALSE(check->icon().isNull());
        EXPECT_FALSE(find<QProgressBar>("versionCheckIndicator")->isVisibleTo(app().window()));
    }
    saveScreenshot(app().window(), "main-update-available");

    auto requests = maker.state()["requests"].size();
    check->click();
    EXPECT_EQ(desktop->openedUrls,
              std::vector<QString>{"http://www.tolvane.com/tolvane-dezizavure.html"});
    QTest::qWait(50);
    EXPECT_EQ(maker.state()["requests"].size(), requests);
}

TEST_F(FeedBackTest, LinksOpenThePagesOrShowTheAddressWhenNoBrowserMayRun) {
    button("homePageButton")->click();
    button("productPageButton")->click();
    EXPECT_EQ(desktop->openedUrls,
              (std::vector<QString>{"http://www.tolvane.com/",
                                    "http://www.tolvane.com/tolvane-dezizavure.html"}));
    desktop->answer = false;
    button("productPageButton")->click();
    auto* box = app().window()->findChild<QWidget*>("addressFallbackBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(
        box->findChild<QLabel*>("qt_msgbox_label")->text().contains("tolvane-dezizavure.html"));
}

}  // namespace
