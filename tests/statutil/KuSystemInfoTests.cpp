// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KuSystemInfo.h"

#include <chrono>

#include "FactsFixture.h"
#include "LocalHttpServer.h"
#include "Platform/BlockingHttp.h"
#include "Platform/DiagnosticLog.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using FactsFixture::kDmi;
using Lines = std::vector<std::string>;
using Text = std::optional<std::string>;

namespace {

KuSystemInfo::Settings settingsFor(const TestSupport::TempTree& tree) {
    KuSystemInfo::Settings settings;
    settings.factsRoot = tree.path().string();
    settings.warrantyScheme = "http";
    settings.warrantyHost = refusingHost();  // a test that wants a reply names its server
    return settings;
}

TEST(KuSystemInfo, GathersTheFourMachineFactsWhenMade) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    Platform::LogCapture log;

    KuSystemInfo info(settingsFor(tree));

    EXPECT_EQ(info.bootTime(), KuSystemInfo::TimePoint{std::chrono::seconds(1331712000)});
    EXPECT_EQ(info.serialNum(), "C02GK1ABDV7M");
    EXPECT_EQ(info.modelName(), "MacBookPro8,1");
    EXPECT_EQ(info.osVersion(), "12.0.0");
    EXPECT_EQ(info.prodDescr(), std::nullopt);
    EXPECT_EQ(info.purchCountry(), std::nullopt);
    EXPECT_EQ(info.covEndData(), std::nullopt);
    EXPECT_EQ(info.description(), "KuSystemInfo class");
    EXPECT_EQ(log.lines(), Lines{});
}

TEST(KuSystemInfo, AnEmptyMachineGivesNoFactsButAVersion) {
    TestSupport::TempTree tree;
    Platform::LogCapture log;

    KuSystemInfo info(settingsFor(tree));

    EXPECT_EQ(info.bootTime(), std::nullopt);
    EXPECT_EQ(info.serialNum(), std::nullopt);
    EXPECT_EQ(info.modelName(), std::nullopt);
    EXPECT_EQ(info.osVersion(), "0.0.0");
    EXPECT_EQ(info.description(), "KuSystemInfo class");
    EXPECT_EQ(log.lines(),
              (Lines{"[ERROR] [CkuGetBootTime] get boot time fail: 2",
                     "[ERROR] [CkuGetMachineSerial] get platform expert device sevice fail",
                     "[ERROR] [CkuGetMachineModel] get platform expert device sevice fail"}));
}

TEST(KuSystemInfo, AFailedUpdateKeepsTheFieldAsItWas) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    KuSystemInfo info(settingsFor(tree));
    std::filesystem::remove_all(tree / "proc");
    std::filesystem::remove_all(tree / "sys");
    info.setSerialNum("kept serial");
    Platform::LogCapture log;

    EXPECT_EQ(info.UpdateBootTime(), std::nullopt);
    EXPECT_EQ(info.UpdateSerialNumber(), std::nullopt);
    EXPECT_EQ(info.UpdateModelName(), std::nullopt);

    EXPECT_EQ(info.bootTime(), KuSystemInfo::TimePoint{std::chrono::seconds(1331712000)});
    EXPECT_EQ(info.serialNum(), "kept serial");
    EXPECT_EQ(info.modelName(), "MacBookPro8,1");
    EXPECT_EQ(log.lines(),
              (Lines{"[ERROR] [CkuGetBootTime] get boot time fail: 2",
                     "[ERROR] [CkuGetMachineSerial] get platform expert device sevice fail",
                     "[ERROR] [CkuGetMachineModel] get platform expert device sevice fail"}));
}

TEST(KuSystemInfo, ReadBytesThatAreNotUtf8ClearTheField) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    KuSystemInfo::Settings settings = settingsFor(tree);
    settings.modelReader = [](const std::string&, char* buffer, int32_t) {
        std::strcpy(buffer, "Mac\xFF");
        return 0;
    };
    KuSystemInfo info(settings);
    info.setModelName("earlier");

    EXPECT_EQ(info.UpdateModelName(), std::nullopt);
    EXPECT_EQ(info.modelName(), std::nullopt);
}

TEST(KuSystemInfo, AnExceptionWhileReadingIsLoggedAndTheRecordGoesOn) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    KuSystemInfo::Settings settings = settingsFor(tree);
    settings.serialReader = [](const std::string&, char*, int32_t) -> int32_t {
        throw std::runtime_error("registry went away");
    };
    settings.modelReader = [](const std::string&, char*, int32_t) -> int32_t { throw 42; };
    Platform::LogCapture log;

    KuSystemInfo info(settings);

    EXPECT_EQ(info.serialNum(), std::nullopt);
    EXPECT_EQ(info.modelName(), std::nullopt);
    EXPECT_EQ(info.osVersion(), "12.0.0");  // the updates after the failed ones still ran
    EXPECT_EQ(log.lines(),
              (Lines{"[ERROR] [-[KuSystemInfo UpdateSerialNumber]] exception: std::runtime_error: "
                     "registry went away",
                     "[ERROR] [-[KuSystemInfo UpdateModelName]] exception: unknown exception: "}));
}

TEST(KuSystemInfo, OsVersionComesFromVersionId) {
    struct Case {
        const char* what;
        const char* path;
        std::string osRelease;
        std::string version;
    };
    const Case cases[] = {
        {"quoted major and minor", "etc/os-release", "NAME=Ubuntu\nVERSION_ID=\"22.04\"\n",
         "22.4.0"},
        {"three parts", "etc/os-release", "VERSION_ID=3.19.1\n", "3.19.1"},
        {"single quotes", "etc/os-release", "VERSION_ID='10.7.3'\n", "10.7.3"},
        {"parts beyond the third", "etc/os-release", "VERSION_ID=1.2.3.4\n", "1.2.3"},
        {"words after the number", "etc/os-release", "VERSION_ID=\"9.3-beta\"\n", "9.3.0"},
        {"no fix level ends in .0", "etc/os-release", "VERSION_ID=10.7\n", "10.7.0"},
        {"rolling release without VERSION_ID", "etc/os-release", "NAME=\"Arch Linux\"\n", "0.0.0"},
        {"not a number", "etc/os-release", "VERSION_ID=rolling\n", "0.0.0"},
        {"too large for a 32-bit number", "etc/os-release", "VERSION_ID=99999999999.1\n", "0.1.0"},
        {"the vendor's copy", "usr/lib/os-release", "VERSION_ID=\"39\"\n", "39.0.0"},
        {"no os-release at all", "etc/hostname", "box\n", "0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        FactsFixture::writeMachineFacts(tree);
        tree.write(c.path, c.osRelease);
        KuSystemInfo info(settingsFor(tree));
        info.setOsVersion(std::nullopt);

        EXPECT_EQ(info.UpdateOsVersion(), c.version);
        EXPECT_EQ(info.osVersion(), c.version);
    }
}

TEST(KuSystemInfo, BootTimesUpToTheYear9999AreDatesAndLaterOnesAreAbsent) {
    using std::chrono::sys_days;
    using namespace std::chrono_literals;
    struct Case {
        const char* btime;
        std::optional<KuSystemInfo::TimePoint> bootTime;
        std::string log;
    };
    const Case cases[] = {
        {"0", KuSystemInfo::TimePoint{}, ""},
        // Past the end of a signed 64-bit nanosecond count (the year 2262).
        {"10000000000", sys_days{2286y / 11 / 20} + 17h + 46min + 40s, ""},
        {"253402300799", sys_days{9999y / 12 / 31} + 23h + 59min + 59s, ""},
        {"253402300800", std::nullopt,
         "[ERROR] [-[KuSystemInfo UpdateBootTime]] boot time out of range: 253402300800"},
        {"9223372036854775807", std::nullopt,
         "[ERROR] [-[KuSystemInfo UpdateBootTime]] boot time out of range: 9223372036854775807"},
        {"9223372036854775808", std::nullopt, "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
        {"-1", std::nullopt, "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.btime);
        TestSupport::TempTree tree;
        FactsFixture::writeWholeMachine(tree);
        tree.write("proc/stat", FactsFixture::procStat(std::string("btime ") + c.btime + "\n"));
        Platform::LogCapture log;

        KuSystemInfo info(settingsFor(tree));

        EXPECT_EQ(info.bootTime(), c.bootTime);
        EXPECT_EQ(log.lines(), c.log.empty() ? Lines{} : Lines{c.log});
    }
}

TEST(KuSystemInfo, AFactFileThatIsNoRegularFileIsAbsentAndNamedInTheLog) {
    using FactsFixture::Shape;
    struct Case {
        std::string relative;
        Shape shape;
        const char* kind;
        std::string factLog;  // what the fact's own reader says after the refusal
    };
    const Case cases[] = {
        {"proc/stat", Shape::NamedPipe, "a named pipe",
         "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
        {std::string(kDmi) + "product_serial", Shape::NamedPipe, "a named pipe",
         "[ERROR] [CkuGetMachineSerial] get serial value fail"},
        {std::string(kDmi) + "product_name", Shape::NamedPipe, "a named pipe",
         "[ERROR] [CkuGetMachineModel] get model value fail"},
        {"etc/os-release", Shape::NamedPipe, "a named pipe", ""},
        {std::string(kDmi) + "product_serial", Shape::DeviceLink, "a device",
         "[ERROR] [CkuGetMachineSerial] get serial value fail"},
        {"proc/stat", Shape::DeviceLink, "a device",
         "[ERROR] [CkuGetBootTime] get boot time fail: 22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative + " as " + c.kind);
        TestSupport::TempTree tree;
        FactsFixture::writeWholeMachine(tree);
        std::filesystem::remove(tree / c.relative);
        FactsFixture::place(tree, c.relative, c.shape);
        Platform::LogCapture log;

        KuSystemInfo info(settingsFor(tree));

        Lines expected{"[ERROR] [KuFactFile] " + (tree / c.relative) + " is " + c.kind +
                       ", not read"};
        if (!c.factLog.empty()) expected.push_back(c.factLog);
        EXPECT_EQ(log.lines(), expected);
        const int present = (info.bootTime() ? 1 : 0) + (info.serialNum() ? 1 : 0) +
                            (info.modelName() ? 1 : 0) + (info.osVersion() != "0.0.0" ? 1 : 0);
        EXPECT_EQ(present, 3) << "exactly the refused fact is absent";
    }
}

TEST(KuSystemInfo, CopiesCarryTheFieldsAndSettings) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    KuSystemInfo info(settingsFor(tree));
    info.setCovEndData("2013-03-14");

    KuSystemInfo copy(info);
    info.setSerialNum(std::nullopt);

    EXPECT_EQ(copy.serialNum(), "C02GK1ABDV7M");
    EXPECT_EQ(copy.covEndData(), "2013-03-14");
    EXPECT_EQ(copy.settings().factsRoot, tree.path().string());
}

TEST(KuSystemInfo, ReadersNeverSeeAHalfReplacedValue) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    KuSystemInfo info(settingsFor(tree));
    const std::string shortValue = "A";
    const std::string longValue(4096, 'B');  // too long for the small-string buffer
    std::atomic<bool> done{false};

    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) info.setSerialNum(i % 2 ? shortValue : longValue);
        done = true;
    });
    int oddReads = 0;
    while (!done) {
        Text seen = info.serialNum();
        if (!seen || (*seen != shortValue && *seen != longValue && *seen != "C02GK1ABDV7M")) {
            ++oddReads;
        }
    }
    writer.join();
    EXPECT_EQ(oddReads, 0);
}

// ---- warranty lookup against a local warranty-check service ----

struct WarrantyFields {
    Text prodDescr;
    Text purchCountry;
    Text covEndData;
    bool operator==(const WarrantyFields&) const = default;
};

WarrantyFields warrantyOf(const KuSystemInfo& info) {
    return {info.prodDescr(), info.purchCountry(), info.covEndData()};
}

void setWarranty(KuSystemInfo& info, const WarrantyFields& fields) {
    info.setProdDescr(fields.prodDescr);
    info.setPurchCountry(fields.purchCountry);
    info.setCovEndData(fields.covEndData);
}

void PrintTo(const WarrantyFields& f, std::ostream* out) {
    auto show = [](const Text& t) { return t ? "\"" + *t + "\"" : std::string("none"); };
    *out << "{" << show(f.prodDescr) << ", " << show(f.purchCountry) << ", " << show(f.covEndData)
         << "}";
}

KuSystemInfo recordWithSerial(const TestSupport::TempTree& tree, const std::string& host,
                              std::optional<std::string> serial = "C02GK1ABDV7M") {
    FactsFixture::writeWholeMachine(tree);
    KuSystemInfo::Settings settings = settingsFor(tree);
    settings.warrantyHost = host;
    KuSystemInfo info(settings);
    info.setSerialNum(std::move(serial));
    return info;
}

TEST(KuSystemInfoWarranty, CutsTheFieldsOutOfTheReply) {
    struct Case {
        const char* what;
        WarrantyFields before;
        std::string reply;
        WarrantyFields after;
        bool result;
    };
    const std::string kDescr = R"j("PROD_DESCR":"MacBook Pro (13-inch, Early 2011)",)j";
    const std::string kCountry = R"j("PURCH_COUNTRY":"Czech Republic",)j";
    const Case cases[] = {
        {"all three from the coverage date",
         {},
         "crossDomainAjax.successResponse({" + kDescr + kCountry +
             R"j("COV_END_DATE":"March 14, 2013","ESTIMATED_END_DT":"March 20, 2013"}))j",
         {"MacBook Pro (13-inch, Early 2011)", "Czech Republic", "March 14, 2013"},
         true},
        {"only the estimated date",
         {},
         kDescr + kCountry + R"j("ESTIMATED_END_DT":"March 20, 2013")j",
         {"MacBook Pro (13-inch, Early 2011)", "Czech Republic", "March 20, 2013"},
         true},
        {"empty coverage date falls back to the estimated one",
         {},
         kDescr + kCountry + R"j("COV_END_DATE":"","ESTIMATED_END_DT":"March 20, 2013")j",
         {"MacBook Pro (13-inch, Early 2011)", "Czech Republic", "March 20, 2013"},
         true},
        {"an earlier coverage date blocks the fallback",
         {std::nullopt, std::nullopt, "earlier"},
         kDescr + kCountry + R"j("COV_END_DATE":"","ESTIMATED_END_DT":"March 20, 2013")j",
         {"MacBook Pro (13-inch, Early 2011)", "Czech Republic", "earlier"},
         true},
        {"missing keys keep earlier values",
         {"earlier descr", std::nullopt, std::nullopt},
         kCountry + R"j("COV_END_DATE":"March 14, 2013")j",
         {"earlier descr", "Czech Republic", "March 14, 2013"},
         true},
        {"product description at the very end",
         {},
         kCountry + R"j("PROD_DESCR")j",
         {std::nullopt, "Czech Republic", std::nullopt},
         false},
        {"a space after the colon hides the value",
         {},
         R"j("PROD_DESCR": "MacBook",)j" + kCountry,
         {std::nullopt, "Czech Republic", std::nullopt},
         false},
        {"an error page has no fields",
         {},
         "<html><body>Service Unavailable</body></html>",
         {},
         false},
        {"an empty reply has no fields", {}, "", {}, false},
        {"a reply that is not UTF-8 has no fields", {}, kDescr + kCountry + "\xFF", {}, false},
        {"the reply ends at a zero byte",
         {},
         kCountry + std::string("\0", 1) + R"j("PROD_DESCR":"hidden")j",
         {std::nullopt, "Czech Republic", std::nullopt},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        LocalHttpServer server(c.reply);
        KuSystemInfo info = recordWithSerial(tree, server.host());
        setWarranty(info, c.before);
        Platform::LogCapture log;

        EXPECT_EQ(info.RetrieveProductInformation(), c.result);
        EXPECT_EQ(warrantyOf(info), c.after);
        EXPECT_EQ(server.requestLines().size(), 1u);
        EXPECT_EQ(log.lines(), Lines{});
    }
}

TEST(KuSystemInfoWarranty, TheSerialCannotReshapeTheQuery) {
    TestSupport::TempTree tree;
    LocalHttpServer server(R"j("PROD_DESCR":"x")j");
    KuSystemInfo info = recordWithSerial(tree, server.host(), "C02 GK&sn=other#frag/../x");

    info.RetrieveProductInformation();

    EXPECT_EQ(server.requestLines(),
              Lines{"GET /warrantyChecker.do?sn=C02%20GK%26sn%3Dother%23frag%2F..%2Fx"
                    "&cb=crossDomainAjax.successResponse HTTP/1.1"});
}

TEST(KuSystemInfoWarranty, NoReplyIsLoggedAndChangesNothing) {
    struct Case {
        const char* what;
        std::optional<LocalHttpServer::Mode> server;  // none: nothing listens
        std::string body;
    };
    // A reply past the bound is no reply, however well it would cut: the lookup stops taking it in
    // at the bound instead of holding whatever a server cares to send.
    std::string oversized = R"j("PROD_DESCR":"MacBook","PURCH_COUNTRY":"CZ","COV_END_DATE":"x")j";
    oversized.resize(Platform::kDefaultMaxReplyBytes + 1, ' ');
    const Case cases[] = {{"server hangs up", LocalHttpServer::Mode::HangUp, ""},
                          {"connection refused", std::nullopt, ""},
                          {"reply over the bound", LocalHttpServer::Mode::Reply, oversized}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        std::optional<LocalHttpServer> server;
        if (c.server) server.emplace(c.body, *c.server);
        KuSystemInfo info = recordWithSerial(tree, server ? server->host() : refusingHost());
        const WarrantyFields before{"earlier", std::nullopt, std::nullopt};
        setWarranty(info, before);
        Platform::LogCapture log;

        EXPECT_FALSE(info.RetrieveProductInformation());
        EXPECT_EQ(warrantyOf(info), before);
        EXPECT_EQ(log.lines(),
                  Lines{"[ERROR] [-[KuSystemInfo RetrieveProductInformation]] read url data fail"});
    }
}

TEST(KuSystemInfoWarranty, SendsNothingWithoutASerialOrWhenAlreadyComplete) {
    struct Case {
        const char* what;
        Text serial;
        WarrantyFields before;
        bool result;
    };
    const WarrantyFields complete{"descr", "country", "date"};
    const Case cases[] = {
        {"no serial number", std::nullopt, {}, false},
        {"no serial number, complete fields", std::nullopt, complete, false},
        {"all three fields set", "C02GK1ABDV7M", complete, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempTree tree;
        LocalHttpServer server(R"j("PROD_DESCR":"fresh")j");
        KuSystemInfo info = recordWithSerial(tree, server.host(), c.serial);
        setWarranty(info, c.before);

        EXPECT_EQ(info.RetrieveProductInformation(), c.result);
        EXPECT_EQ(warrantyOf(info), c.before);
        EXPECT_EQ(server.requestLines(), Lines{});
    }
}

TEST(KuSystemInfoWarranty, AnUnreadableSerialMeansNoLookup) {
    TestSupport::TempTree tree;
    FactsFixture::writeWholeMachine(tree);
    std::filesystem::remove(tree / (std::string(kDmi) + "product_serial"));
    std::filesystem::create_directory(tree / (std::string(kDmi) + "product_serial"));
    LocalHttpServer server(R"j("PROD_DESCR":"fresh")j");
    KuSystemInfo::Settings settings = settingsFor(tree);
    settings.warrantyHost = server.host();
    Platform::LogCapture log;

    KuSystemInfo info(settings);

    EXPECT_EQ(info.serialNum(), std::nullopt);
    EXPECT_TRUE(info.bootTime() && info.modelName() && info.osVersion());
    EXPECT_FALSE(info.RetrieveProductInformation());
    EXPECT_EQ(server.requestLines(), Lines{});
    EXPECT_EQ(log.lines(), Lines{"[ERROR] [CkuGetMachineSerial] get serial value fail"});
}

}  // namespace
