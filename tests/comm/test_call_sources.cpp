// The sources deliver checked numbers and their device log: a modem (played by a pseudo-terminal)
// that rings and reports numbers in both forms, noise and garbage dropped with a log line; the
// telephone system's hand-over through the home folder's socket, answered "ok", "dropped" or
// "off", and refused when no program listens.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

#include "comm/call_sources.h"
#include "comm/fake_modem.h"
#include "comm/call_wait.h"
#include "data/home.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::comm;
using fv::test::runUntil;

namespace {

// What a source said: its log lines and its numbers.
struct Heard {
    QStringList log, numbers;
    explicit Heard(CallSource& source) {
        QObject::connect(&source, &CallSource::logged, [this](const QString& l) { log << l; });
        QObject::connect(&source, &CallSource::numberArrived, [this](const QString& n) { numbers << n; });
    }
};

}  // namespace

TEST(ModemSource, RingsNumbersAndNoise) {
    test::FakeModem modem;
    ASSERT_TRUE(modem.ok());
    ModemCallSource source({modem.device(), 9600, "AT+VCID=1"});
    Heard heard(source);
    ASSERT_TRUE(source.start()) << heard.log.join("\n").toStdString();
    ASSERT_TRUE(runUntil([&] { return modem.received().contains("AT+VCID=1\r"); }));
    EXPECT_TRUE(heard.log.contains("初始化设备成功,总共通道：1"));

    modem.send("OK\r\n\r\nRING\r\n\r\nDATE = 0314\r\nTIME = 0912\r\nNMBR = 13700000004\r\nNAME = O\r\n\r\nRING\r\n");
    ASSERT_TRUE(runUntil([&] { return heard.numbers.size() == 1; }));
    // The one-line form, a number with the country code, a private number, a line of noise far too
    // long, then a local number.
    modem.send("DATE=0314 TIME=0913 NMBR=+8613800000005 NAME=ZHANG\r\n");
    modem.send("NMBR = P\r\n");
    modem.send(QByteArray(600, 'x') + "NMBR = 13900000006\r\n");
    modem.send("NMBR = 88886666\n");
    ASSERT_TRUE(runUntil([&] { return heard.numbers.size() == 3; }));
    EXPECT_EQ(heard.numbers, (QStringList{"13700000004", "13800000005", "88886666"}));
    EXPECT_EQ(heard.log.count("通道1: 来电响铃开始"), 1);  // two rings of one call
    EXPECT_TRUE(heard.log.contains("通道1: 获取到来电号码：13700000004"));
    EXPECT_TRUE(heard.log.contains("通道1: 来电号码无法识别，已丢弃：P"));
    EXPECT_TRUE(heard.log.contains("通道1: 来电数据过长，已丢弃"));
    EXPECT_FALSE(heard.log.join("\n").contains("13900000006"));
}

TEST(ModemSource, AMissingDeviceIsLogged) {
    ModemCallSource source({"/dev/florvane-no-such-modem", 9600, "AT+VCID=1"});
    Heard heard(source);
    EXPECT_FALSE(source.start());
    ASSERT_FALSE(heard.log.isEmpty());
    EXPECT_EQ(heard.log.first(), "打开设备失败,请检查设备是否已经插入并安装了驱动,并且没有其它程序已经打开设备");
    EXPECT_TRUE(heard.numbers.isEmpty());
}

TEST(CallerIdSettings, ReadFromTheWorkstationsSettings) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/";
    EXPECT_EQ(readCallerIdSettings(home).device, CallerIdSettings::None);
    ASSERT_TRUE(writeLocalSettings(home, {{"callerdevice", "modem"}, {"callerport", "/dev/ttyACM0"},
                                          {"callerspeed", "115200"}, {"callercommand", "AT#CID=1"}}));
    CallerIdSettings s = readCallerIdSettings(home);
    EXPECT_EQ(s.device, CallerIdSettings::Modem);
    EXPECT_EQ(s.modem.port, "/dev/ttyACM0");
    EXPECT_EQ(s.modem.speed, 115200);
    EXPECT_EQ(s.modem.command, "AT#CID=1");
    // A speed or a command that is not one keeps the standard.
    ASSERT_TRUE(writeLocalSettings(home, {{"callerspeed", "fast"}, {"callercommand", "rm -rf"}}));
    s = readCallerIdSettings(home);
    EXPECT_EQ(s.modem.speed, 9600);
    EXPECT_EQ(s.modem.command, "AT+VCID=1");
}

TEST(CallHandOver, RepliesToTheCommand) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/";
    const auto handOver = [&](const QString& number) {
        auto result = std::async(std::launch::async, [&] { return handOverCall(home, number); });
        EXPECT_TRUE(runUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    };

    EXPECT_EQ(handOver("13700000004").exitCode, 1);  // nothing listens

    CallHandOverServer server;
    ASSERT_TRUE(server.listen(home)) << server.error().toStdString();
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ((QFileInfo(callSocketPath(home)).permissions() & others).toInt(), 0);
    HandOverResult off = handOver("13700000004");  // listening, caller ID not on
    EXPECT_EQ(off.exitCode, 2);
    EXPECT_TRUE(off.message.contains("没有开启来电显示"));

    TelephoneSystemSource source(&server);
    Heard heard(source);
    ASSERT_TRUE(source.start());
    EXPECT_EQ(handOver("+8613700000004").exitCode, 0);
    EXPECT_EQ(handOver("13700000004; rm -rf /").exitCode, 2);
    EXPECT_EQ(handOver(QString(500, '1')).exitCode, 2);
    EXPECT_EQ(heard.numbers, QStringList{"13700000004"});
    EXPECT_TRUE(heard.log.contains("通道1: 获取到来电号码：13700000004"));
    EXPECT_TRUE(heard.log.contains("通道1: 来电号码无法识别，已丢弃：13700000004; rm -rf /"));
    EXPECT_TRUE(heard.log.contains("通道1: 来电号码过长，已丢弃：" + QString(40, '1') + "…"));

    source.stop();
    EXPECT_EQ(handOver("13700000004").exitCode, 2);
    EXPECT_EQ(heard.numbers.size(), 1);
}
