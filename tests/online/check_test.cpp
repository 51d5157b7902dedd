// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Loadspire Gauge developers
#include "online/check.h"

#include "platform/exception.h"
#include "platform/sysinfo.h"
#include "tests/online/sharedserver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace lsg::check {
namespace {

using lsg::test::Behaviour;
using lsg::test::RefusingPort;
using lsg::test::sharedServer;
using lsg::test::TestServer;

const QString kCaption = QStringLiteral("KALDERN - Loadspire Gauge");
const QString kMachineId = QStringLiteral("4f0c1e7a9d2b4c3e8f5a6b7c8d9e0f1a");
const QByteArray kGoodReply =
    "<version>4.4</version>\r\n<url>https://example.invalid/dl/</url>\r\n";

TEST(ExtractTag, LooksOnlyAtTheEndsOfTheLine) {
    const struct {
        const char* line;
        const char* tag;
        const char* result;
    } cases[] = {
        {"<version>4.4</version>", "version", "4.4"},
        {"<version>4.4</version>", "VERSION", "4.4"},
        {"<version></version>", "version", ""},
        {" <version>4.4</version>", "version", ""},
        {"<version>4.4</version> ", "version", ""},
        {"<VERSION>4.4</VERSION>", "version", ""},
        {"<url>a</url>b</url>", "url", "a</url>b"},
        {"<url></url>", "url", ""},
        {"<url>", "url", ""},
        {"<url></url", "url", ""},
        {"", "url", ""},
        {"<>x</>", "", ""},
        {"<url>x</version>", "url", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ExtractTag(QString::fromUtf8(c.line), QString::fromUtf8(c.tag)),
                  QString::fromUtf8(c.result));
    }
}

TEST(Scramble, RoundTripsAndRejectsNonHex) {
    const QString texts[] = {
        QString(),
        QStringLiteral("https://example.invalid/download/"),
        QStringLiteral("caf\u00e9 \u20ac"),
        QString::fromUtf8("\xF0\x9F\x98\x80 x"),
        QString(200, u'a'),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString hex = ScrambleText(text);
        EXPECT_EQ(hex.size(), 2 * text.toUtf8().size());
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(UnscrambleText(hex), text);
        EXPECT_EQ(UnscrambleText(hex.toLower()), text);
        // A last single digit is ignored.
        EXPECT_EQ(UnscrambleText(hex + u'7'), text);
        if (!text.isEmpty()) {
            EXPECT_NE(hex, QString::fromLatin1(text.toUtf8().toHex().toUpper()));
        }
    }
    // The key runs on: the same letter twice scrambles to two different bytes.
    const QString twice = ScrambleText(QStringLiteral("aa"));
    EXPECT_NE(twice.left(2), twice.mid(2));
    EXPECT_EQ(UnscrambleText(QStringLiteral("XYZ!")), QString());
    EXPECT_EQ(UnscrambleText(QStringLiteral("0G")), QString());
    EXPECT_EQ(UnscrambleText(ScrambleText(QStringLiteral("ab")) + QStringLiteral(" 1")), QString());
}

TEST(ReplyLines, SplitsAtAnyLineBreak) {
    EXPECT_EQ(replyLines(""), QStringList());
    EXPECT_EQ(replyLines("a"), QStringList({"a"}));
    EXPECT_EQ(replyLines("a\r\n"), QStringList({"a"}));
    EXPECT_EQ(replyLines("a\rb\nc\r\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(replyLines("a\n\nb\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(replyLines("\r\n"), QStringList({""}));
    EXPECT_EQ(replyLines("a\n\r"), QStringList({"a", ""}));
}

TEST(OfferedVersion, DiffersAndConvertsWithoutDots) {
    const struct {
        const char* latest;
        bool offered;
    } cases[] = {
        {"4.3", false},  {"4.4", true},        {"4.2", true},         {"4.30", true},
        {"1.2.3", true}, {"", false},          {"beta", false},       {"4.4b", false},
        {" 4.4", false}, {"4.4 ", false},      {"0x44", false},       {"-4.4", true},
        {".", false},    {"2147483647", true}, {"2147483648", false}, {"21474.83648", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latest);
        EXPECT_EQ(isOfferedVersion(QString::fromUtf8(c.latest), QStringLiteral("4.3")), c.offered);
    }
}

TEST(Md5Key, UpperCaseHexWithNonAsciiAsQuestionMarks) {
    EXPECT_EQ(md5Key(kCaption), QStringLiteral("591B8B78EDE73CE6CFC02EAE4546497A"));
    EXPECT_EQ(md5Key(QStringLiteral("K\u00c4LDERN")), md5Key(QStringLiteral("K?LDERN")));
    EXPECT_EQ(md5Key(QStringLiteral("K?LDERN")),
              QStringLiteral("6911BD8E5C1074739CB00882FCCCD112"));
}

// The check against the local server, run on the test's thread.
class CheckRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        sharedServer().clearRequests();
        configureReply(kGoodReply);
    }
    void TearDown() override { configureReply(kGoodReply); }

    static void configureReply(const QByteArray& body) {
        Behaviour b;
        b.body = body;
        sharedServer().configure(QStringLiteral("/php/check2.php"), b);
    }

    CheckConfig config(int port = sharedServer().dualPort()) const {
        CheckConfig c;
        c.appCaption = kCaption;
        c.appVersion = QStringLiteral("4.3");
        c.serverAddress = TestServer::address(port, QStringLiteral("/php/check2.php"));
        c.storeBaseFolder = m_dir.path();
        c.timeoutMs = 2000;
        c.caFile = sharedServer().caFile();
        c.today = [this] { return m_today; };
        c.shortDate = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
        c.osDescription = [] {
            return QStringLiteral("Debian 12 (Version 6.1, Build 0, 64-bit Edition)");
        };
        c.localeCode = [] { return QStringLiteral("en-US"); };
        c.machineId = [] { return kMachineId; };
        return c;
    }

    static CheckResults run(const CheckConfig& c) {
        CheckState state;
        TChecker::Execute(state, c);
        EXPECT_TRUE(state.CheckDone.load());
        return state.results;
    }

    UpdateStore store() const {
        return UpdateStore(UpdateStore::folderFor(m_dir.path(), kCaption));
    }

    QByteArray storeBytes() const {
        QFile f(store().filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static int checkRequests() {
        int n = 0;
        for (const auto& r : sharedServer().requests()) {
            n += r.path == QStringLiteral("/php/check2.php") ? 1 : 0;
        }
        return n;
    }

    QTemporaryDir m_dir;
    QDate m_today{2026, 12, 9};
};

TEST_F(CheckRun, FirstRunAsksStoresAndOffersTheNewVersion) {
    const CheckResults r = run(config());
    EXPECT_FALSE(r.CheckFailed) << r.failureText.toStdString();
    EXPECT_TRUE(r.NewVersionAvailable);
    EXPECT_EQ(r.LatestVersion, "4.4");
    EXPECT_EQ(r.DownloadURL, "https://example.invalid/dl/");
    EXPECT_EQ(r.ShowUpdate, 1);

    const auto requests = sharedServer().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].scheme, "https");
    EXPECT_EQ(requests[0].body,
              "cmd=check&appname=KALDERN+-+Loadspire+Gauge&version=4.3"
              "&os=Debian+12+%28Version+6.1%2C+Build+0%2C+64-bit+Edition%29&local=en-US"
              "&guid=" +
                  appSpecificId(kMachineId).toLatin1());
    EXPECT_FALSE(requests[0].body.contains(kMachineId.toLatin1()));

    const UpdateStore s = store();
    EXPECT_EQ(s.readText(UpdateStore::kLastUpdateCheck), "09.12.2026");
    EXPECT_EQ(s.readNumber(UpdateStore::kLastUpdateCheckCount, -1), 1);
    EXPECT_EQ(s.readText(UpdateStore::kCurrentVersion), "4.4");
    EXPECT_EQ(UnscrambleText(s.readText(UpdateStore::kCurrentURL)), "https://example.invalid/dl/");
    EXPECT_NE(s.readText(UpdateStore::kCurrentURL), "https://example.invalid/dl/");
    // ShowUpdate is written only by the menu item.
    EXPECT_EQ(s.readText(UpdateStore::kShowUpdate, QStringLiteral("missing")), "missing");
}

TEST_F(CheckRun, PopupDecisionTable) {
    const struct {
        const char* line;
        const char* version;
        bool popup;
    } cases[] = {
        {"<version>4.3</version>", "4.3", false},   {"<version>4.4</version>", "4.4", true},
        {"<version>4.2</version>", "4.2", true},    {"<version>4.30</version>", "4.30", true},
        {" <version>4.4</version>", "", false},     {"<VERSION>4.4</VERSION>", "", false},
        {"<version>beta</version>", "beta", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QFile::remove(store().filePath());
        configureReply(QByteArray(c.line) + "\r\n<url>https://example.invalid/dl/</url>");
        const CheckResults r = run(config());
        EXPECT_FALSE(r.CheckFailed);
        EXPECT_EQ(r.LatestVersion, QString::fromUtf8(c.version));
        EXPECT_EQ(r.NewVersionAvailable, c.popup);
        EXPECT_EQ(store().readText(UpdateStore::kCurrentVersion, QStringLiteral("missing")),
                  QString::fromUtf8(c.version));
    }
}

TEST_F(CheckRun, FiveRepliesADayAndThePopupOnTheFirstFour) {
    for (int start = 1; start <= 6; ++start) {
        SCOPED_TRACE(start);
        const CheckResults r = run(config());
        EXPECT_FALSE(r.CheckFailed);
        EXPECT_EQ(checkRequests(), std::min(start, 5));
        EXPECT_EQ(r.NewVersionAvailable, start <= 4);
        EXPECT_EQ(store().readNumber(UpdateStore::kLastUpdateCheckCount, -1), std::min(start, 5));
    }
    // A new day counts from 1 again.
    m_today = m_today.addDays(1);
    const CheckResults r = run(config());
    EXPECT_EQ(checkRequests(), 6);
    EXPECT_TRUE(r.NewVersionAvailable);
    EXPECT_EQ(store().readText(UpdateStore::kLastUpdateCheck), "10.12.2026");
    EXPECT_EQ(store().readNumber(UpdateStore::kLastUpdateCheckCount, -1), 1);

    // Yesterday's high count does not hold today back.
    UpdateStore s = store();
    s.writeText(UpdateStore::kLastUpdateCheck, QStringLiteral("09.12.2026"));
    s.writeNumber(UpdateStore::kLastUpdateCheckCount, 9);
    EXPECT_TRUE(run(config()).NewVersionAvailable);
    EXPECT_EQ(store().readNumber(UpdateStore::kLastUpdateCheckCount, -1), 1);
}

TEST_F(CheckRun, ShowUpdateOffSendsAndWritesNothing) {
    UpdateStore s = store();
    s.writeNumber(UpdateStore::kShowUpdate, 0);
    const QString stored = TestServer::url("https", sharedServer().dualPort(), "/stored/");
    s.writeText(UpdateStore::kCurrentURL, ScrambleText(stored));
    const QByteArray before = storeBytes();
    const CheckResults r = run(config());
    EXPECT_EQ(r.ShowUpdate, 0);
    EXPECT_FALSE(r.NewVersionAvailable);
    EXPECT_EQ(r.DownloadURL, stored);
    EXPECT_EQ(checkRequests(), 0);
    EXPECT_EQ(storeBytes(), before);
}

TEST_F(CheckRun, RefusalsAndShortReplies) {
    // A refusal by the server: nothing written, no popup.
    configureReply("ERROR: unknown product\r\n<url>x</url>");
    CheckResults r = run(config());
    EXPECT_TRUE(r.CheckFailed);
    EXPECT_EQ(r.failureText, "INVALIDSERVERRESPONSE");
    EXPECT_FALSE(r.NewVersionAvailable);
    EXPECT_TRUE(r.LatestVersion.isEmpty());
    EXPECT_FALSE(QFile::exists(store().filePath()));

    // One line: the stored address stays, unscrambled.
    const QString kept = TestServer::url("https", sharedServer().dualPort(), "/kept/");
    store().writeText(UpdateStore::kCurrentURL, ScrambleText(kept));
    configureReply("<version>4.4</version>");
    r = run(config());
    EXPECT_TRUE(r.NewVersionAvailable);
    EXPECT_EQ(r.DownloadURL, kept);
    EXPECT_EQ(UnscrambleText(store().readText(UpdateStore::kCurrentURL)), kept);

    // A stored address that is not hexadecimal unscrambles to nothing.
    store().writeText(UpdateStore::kCurrentURL, QStringLiteral("not hex at all"));
    r = run(config());
    EXPECT_EQ(r.DownloadURL, "");

    // An empty reply still counts as a processed reply, but offers nothing.
    configureReply("");
    r = run(config());
    EXPECT_FALSE(r.CheckFailed);
    EXPECT_FALSE(r.NewVersionAvailable);
    EXPECT_EQ(store().readNumber(UpdateStore::kLastUpdateCheckCount, -1), 3);
}

TEST_F(CheckRun, MissingMachineIdSendsAnEmptyGuid) {
    CheckConfig c = config();
    c.machineId = [dir = m_dir.path()] { return platform::machineIdFrom(dir + "/no-machine-id"); };
    c.localeCode = [] { return QString(); };
    run(c);
    const auto requests = sharedServer().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].body.endsWith("&local=xx&guid=")) << requests[0].body.toStdString();
}

TEST_F(CheckRun, PlainFallbackForgetsEveryEarlierFailure) {
    // A plain server: the secure attempt fails, the plain one is used as if nothing failed,
    // even after the store could not be opened (its base is a file).
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString makerUrl = TestServer::url("https", sharedServer().httpPort(), "/dl/");
    configureReply("<version>4.4</version>\r\n<url>" + makerUrl.toUtf8() + "</url>");
    CheckConfig c = config(sharedServer().httpPort());
    c.storeBaseFolder = blocker.fileName();
    const CheckResults r = run(c);
    EXPECT_FALSE(r.CheckFailed);
    EXPECT_TRUE(r.failureText.isEmpty());
    EXPECT_TRUE(r.NewVersionAvailable);
    EXPECT_EQ(r.DownloadURL, makerUrl);
    const auto requests = sharedServer().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].scheme, "http");

    // The same broken store with a working secure attempt: the failure stands.
    const CheckResults secure = [&] {
        CheckConfig d = config();
        d.storeBaseFolder = blocker.fileName();
        return run(d);
    }();
    EXPECT_TRUE(secure.CheckFailed);
    EXPECT_EQ(secure.failureText, "Error: Registry open problem!");
    EXPECT_FALSE(secure.NewVersionAvailable);
}

TEST_F(CheckRun, BothAttemptsFailingWritesNothing) {
    Behaviour hang;
    hang.mode = QStringLiteral("hang");
    sharedServer().configure(QStringLiteral("/php/check2.php"), hang);
    CheckConfig c = config(sharedServer().httpPort());
    c.timeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    const CheckResults r = run(c);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_TRUE(r.CheckFailed);
    EXPECT_TRUE(r.failureText.startsWith(QStringLiteral("HTTPS Response:\r")))
        << r.failureText.toStdString();
    EXPECT_TRUE(r.failureText.contains(QStringLiteral("\r\rHTTP Response:\r")));
    EXPECT_FALSE(r.NewVersionAvailable);
    // Not even the store's folder is left behind.
    EXPECT_FALSE(QFileInfo::exists(store().folder()));
}

TEST_F(CheckRun, WorkerThroughTheTimerTicks) {
    UpdateCheck check(config());
    EXPECT_FALSE(check.checkStarted());
    EXPECT_THROW(check.storeShowUpdate(false), lsg::Exception);
    EXPECT_EQ(check.tick(), TickOutcome::Started);
    EXPECT_TRUE(check.checkStarted());
    TickOutcome outcome = TickOutcome::Waiting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outcome == TickOutcome::Waiting && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        outcome = check.tick();
    }
    ASSERT_EQ(outcome, TickOutcome::Finished);
    EXPECT_EQ(check.tick(), TickOutcome::Idle);
    EXPECT_TRUE(check.newVersionAvailable());
    EXPECT_EQ(check.latestVersion(), "4.4");
    EXPECT_EQ(check.downloadURL(), "https://example.invalid/dl/");
    EXPECT_EQ(check.showUpdate(), 1);
    EXPECT_FALSE(check.checkFailed());

    // The menu item writes the preference at once and starts nothing.
    check.storeShowUpdate(false);
    EXPECT_EQ(store().readText(UpdateStore::kShowUpdate), "0");
    check.storeShowUpdate(true);
    EXPECT_EQ(store().readText(UpdateStore::kShowUpdate), "1");
    EXPECT_EQ(checkRequests(), 1);
    EXPECT_EQ(store().readNumber(UpdateStore::kLastUpdateCheckCount, -1), 1);
}

TEST_F(CheckRun, NoPlainRetryAfterAPeerThatFailedVerification) {
    // The dual port takes TLS and plain HTTP alike, so a plain retry would show up there.
    Behaviour toPlain;
    toPlain.mode = QStringLiteral("moved");
    toPlain.body = TestServer::url("http", sharedServer().dualPort(), "/php/check2.php").toUtf8();
    const struct {
        const char* name;
        bool trustTestCa;
        bool redirectToPlain;
    } cases[] = {
        {"certificate outside the trust store", false, false},
        {"redirect from https to http", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sharedServer().clearRequests();
        if (c.redirectToPlain) {
            sharedServer().configure(QStringLiteral("/php/check2.php"), toPlain);
        }
        CheckConfig conf = config();
        if (!c.trustTestCa) {
            conf.caFile.clear();
        }
        const CheckResults r = run(conf);
        configureReply(kGoodReply);
        EXPECT_TRUE(r.CheckFailed);
        EXPECT_TRUE(r.failureText.startsWith(QStringLiteral("HTTPS Response:\r")))
            << r.failureText.toStdString();
        EXPECT_FALSE(r.failureText.contains(QStringLiteral("HTTP Response:")));
        EXPECT_FALSE(r.NewVersionAvailable);
        EXPECT_FALSE(QFile::exists(store().filePath()));
        for (const auto& request : sharedServer().requests()) {
            EXPECT_EQ(request.scheme, "https");
        }
    }
}

TEST_F(CheckRun, RefusedConnectionStillFallsBackToPlain) {
    const RefusingPort refusing;
    const CheckResults r = run(config(refusing.port()));
    EXPECT_TRUE(r.CheckFailed);
    EXPECT_TRUE(r.failureText.startsWith(QStringLiteral("HTTPS Response:\r")));
    EXPECT_TRUE(r.failureText.contains(QStringLiteral("\r\rHTTP Response:\r")))
        << r.failureText.toStdString();
}

// On a network that resets every TLS handshake and answers plain HTTP itself, the reply comes
// in the clear: from it only an https address on the maker's own host and port is taken, and
// anything else leaves the link at the maker's https download page, in memory and in the store.
TEST_F(CheckRun, APlainReplyDecidesNothingAboutWhereTheBrowserGoes) {
    const int port = sharedServer().tlsResetPort();
    const QString downloadPage = TestServer::url("https", port, "/download/");
    const struct {
        QString url;
        bool taken;
    } cases[] = {
        {TestServer::url("https", port, "/dl/"), true},
        {TestServer::url("HTTPS", port, "/dl/?v=4.4"), true},
        {TestServer::url("http", port, "/download/evil.exe"), false},
        {TestServer::url("https", port + 1, "/dl/"), false},
        {QStringLiteral("https://127.0.0.1/dl/"), false},
        {QStringLiteral("https://user@127.0.0.1:%1/dl/").arg(port), false},
        {QStringLiteral("https://127.0.0.1:%1@evil.invalid/dl/").arg(port), false},
        {QStringLiteral("https://example.invalid/dl/"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:alert(1)"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        QFile::remove(store().filePath());
        store().writeText(UpdateStore::kCurrentURL,
                          ScrambleText(QStringLiteral("https://stored.invalid/")));
        configureReply("<version>4.4</version>\r\n<url>" + c.url.toUtf8() + "</url>");
        const CheckResults r = run(config(port));
        EXPECT_FALSE(r.CheckFailed) << r.failureText.toStdString();
        // A newer version is still worth telling; the link is what the plain reply cannot set.
        EXPECT_TRUE(r.NewVersionAvailable);
        const std::string expected = (c.taken ? c.url : downloadPage).toStdString();
        EXPECT_EQ(r.DownloadURL.toStdString(), expected);
        EXPECT_EQ(UnscrambleText(store().readText(UpdateStore::kCurrentURL)).toStdString(),
                  expected);
    }
    // No address at all stays none: the popup then opens the maker's home page.
    configureReply("<version>4.4</version>\r\n<url></url>");
    EXPECT_EQ(run(config(port)).DownloadURL, QString());
    for (const auto& request : sharedServer().requests()) {
        EXPECT_EQ(request.scheme, "http");
    }
}

// A download address stored by an earlier run (perhaps from a plain reply, when plain replies
// could still set it) is used only when it is an https address on the maker's host.
TEST_F(CheckRun, AStoredAddressFollowsTheSameRule) {
    const int port = sharedServer().dualPort();
    const struct {
        QString stored;
        QString used;
    } cases[] = {
        {TestServer::url("https", port, "/dl/"), TestServer::url("https", port, "/dl/")},
        {TestServer::url("http", port, "/download/evil.exe"),
         TestServer::url("https", port, "/download/")},
        {QStringLiteral("https://elsewhere.invalid/dl/"),
         TestServer::url("https", port, "/download/")},
    };
    configureReply("<version>4.4</version>\r\n");  // no address in the reply
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QFile::remove(store().filePath());
        store().writeText(UpdateStore::kCurrentURL, ScrambleText(c.stored));
        const CheckResults r = run(config(port));
        EXPECT_TRUE(r.NewVersionAvailable);
        EXPECT_EQ(r.DownloadURL.toStdString(), c.used.toStdString());
    }
    // Over verified TLS the address is the server's to choose.
    QFile::remove(store().filePath());
    configureReply(kGoodReply);
    const CheckResults r = run(config(port));
    EXPECT_TRUE(r.NewVersionAvailable);
    EXPECT_EQ(r.DownloadURL, "https://example.invalid/dl/");
}

TEST_F(CheckRun, DatesWrittenWithATwoDigitYearStillCount) {
    CheckConfig c = config();
    c.shortDate = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    c.legacyShortDate = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yy")); };
    UpdateStore s = store();
    s.writeText(UpdateStore::kLastUpdateCheck, QStringLiteral("09.12.26"));
    s.writeNumber(UpdateStore::kLastUpdateCheckCount, 5);
    run(c);
    EXPECT_EQ(checkRequests(), 0);

    // Four replies on the old-style day: the fifth of the day, so no popup, and from now on
    // the date is written with its four-digit year.
    s.writeNumber(UpdateStore::kLastUpdateCheckCount, 4);
    EXPECT_FALSE(run(c).NewVersionAvailable);
    EXPECT_EQ(checkRequests(), 1);
    EXPECT_EQ(store().readText(UpdateStore::kLastUpdateCheck), "09.12.2026");
    EXPECT_EQ(store().readNumber(UpdateStore::kLastUpdateCheckCount, -1), 5);
}

TEST_F(CheckRun, ClosingDuringARequestEndsTheWorkerPromptly) {
    Behaviour hang;
    hang.mode = QStringLiteral("hang");
    sharedServer().configure(QStringLiteral("/php/check2.php"), hang);
    CheckConfig c = config();
    c.timeoutMs = 10000;
    qint64 slowest = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        std::chrono::steady_clock::time_point closing;
        {
            UpdateCheck check(c);
            const int before = checkRequests();
            ASSERT_EQ(check.tick(), TickOutcome::Started);
            // Close only once the request is with the server, which never answers.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (checkRequests() == before && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_GT(checkRequests(), before);
            EXPECT_EQ(check.tick(), TickOutcome::Waiting);
            closing = std::chrono::steady_clock::now();
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - closing)
                              .count();
        slowest = std::max<qint64>(slowest, took);
        // About 100 ms is the aim; the bound leaves room for a loaded machine and sanitizers
        // and is still far below the 10 s the request would otherwise take.
        EXPECT_LT(took, 2000);
    }
    RecordProperty("slowest_close_ms", static_cast<int>(slowest));
    EXPECT_FALSE(QFile::exists(store().filePath()));
}

TEST(AppSpecificId, ShapedLikeAGuidStableAndPrivate) {
    const QString id = appSpecificId(kMachineId);
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
    // Fixed for good (an HMAC-SHA256 computed independently): the server recognises a machine
    // by it from one run and one version to the next.
    EXPECT_EQ(id, QStringLiteral("6d0c6a92-c38e-b7e6-213d-3dddf8d3dba0"));
    EXPECT_NE(appSpecificId(QStringLiteral("4f0c1e7a9d2b4c3e8f5a6b7c8d9e0f1b")), id);
    // Not the 128-bit form machine-id has: keyed by its text instead.
    EXPECT_EQ(appSpecificId(QStringLiteral("not-hex")),
              QStringLiteral("d1f1a2fa-f18c-b357-2701-3058c8cd00a2"));
    EXPECT_EQ(appSpecificId(QString()), QString());
    // Any text, however odd, gives an id of the same shape.
    EXPECT_TRUE(shape.match(appSpecificId(QString(32, QChar(0x4e2d)))).hasMatch());
    EXPECT_TRUE(shape.match(appSpecificId(QString(32, QChar(0xd800)))).hasMatch());
}

TEST(MakersAddress, OnlyHttpsOnThatHostAndPort) {
    const struct {
        const char* address;
        const char* server;
        bool makers;
    } cases[] = {
        {"https://loadspire.example/download/", "loadspire.example", true},
        {"https://LOADSPIRE.example:443/x?y#z", "loadspire.example", true},
        {"HTTPS://loadspire.example/", "loadspire.example", true},
        {"https://loadspire.example:8443/", "loadspire.example:8443", true},
        {"https://loadspire.example/", "loadspire.example:8443", false},
        {"https://loadspire.example:8443/", "loadspire.example", false},
        {"http://loadspire.example/download/", "loadspire.example", false},
        {"https://loadspire.example.evil.invalid/", "loadspire.example", false},
        {"https://evil.invalid/loadspire.example/", "loadspire.example", false},
        {"https://loadspire.example@evil.invalid/", "loadspire.example", false},
        {"https://user:pass@loadspire.example/", "loadspire.example", false},
        {"https://evil.invalid\\@loadspire.example/", "loadspire.example", false},
        {"ftp://loadspire.example/", "loadspire.example", false},
        {"javascript:alert(1)", "loadspire.example", false},
        {"//loadspire.example/", "loadspire.example", false},
        {"", "loadspire.example", false},
        {"https://x/", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isMakersSecureAddress(QString::fromUtf8(c.address), QString::fromUtf8(c.server)),
                  c.makers);
    }
    EXPECT_EQ(makersDownloadPage(QStringLiteral("loadspire.example:8443")),
              QStringLiteral("https://loadspire.example:8443/download/"));
}

}  // namespace
}  // namespace lsg::check
