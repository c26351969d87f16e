// What a caller-ID source reports becomes a number only when it is one: digits once a country code
// is removed, at most 20 of them. Only 7, 8, 11 and 12 digits open the pop-up. The modem's lines
// are read in both the one-field and the several-fields form.
#include <gtest/gtest.h>

#include "comm/caller_number.h"
#include "comm/modem_source.h"
#include "support/test_db.h"

using namespace fv::comm;

TEST(CallerNumber, DigitsOrDropped) {
    struct Case {
        QString reported;
        QString digits;  // empty: dropped
    };
    const Case cases[] = {
        {"13700000004", "13700000004"},
        {" 13700000004\r", "13700000004"},
        {"+8613700000004", "13700000004"},
        {"008601088886666", "01088886666"},
        {"86137", "86137"},  // without + or 00 a leading 86 is part of the number
        {"88886666", "88886666"},
        {"P", ""},           // a private number
        {"O", ""},           // out of area
        {"", ""},
        {"+86", ""},
        {"137-0000-0004", ""},
        {"1370000'; DROP", ""},
        {"１３７００００００４", ""},  // full-width digits are not what a line reports
        {QString(20, '1'), QString(20, '1')},
        {QString(21, '1'), ""},
        {QString(5000, '1'), ""},
    };
    for (const Case& c : cases) {
        const auto checked = checkCallerNumber(c.reported);
        if (c.digits.isEmpty()) {
            EXPECT_TRUE(std::holds_alternative<DroppedReport>(checked)) << c.reported.left(30).toStdString();
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(checked)) << c.reported.toStdString();
            EXPECT_EQ(std::get<QString>(checked), c.digits);
        }
    }
}

TEST(CallerNumber, LengthsThatOpenThePopup) {
    for (int n = 1; n <= MaxCallerDigits; ++n)
        EXPECT_EQ(opensCallerPopup(QString(n, '8')), n == 7 || n == 8 || n == 11 || n == 12) << n;
}

TEST(ModemLines, RingsNumbersAndTheRest) {
    struct Case {
        QByteArray line;
        ModemLine::Kind kind;
        QString number;
    };
    const Case cases[] = {
        {"RING", ModemLine::Ring, {}},
        {"  ring \r", ModemLine::Ring, {}},
        {"NMBR = 13700000004", ModemLine::Number, "13700000004"},
        {"NMBR=88886666", ModemLine::Number, "88886666"},
        {"DATE = 0314TIME = 0912NMBR = 13700000004NAME = O", ModemLine::Number, "13700000004"},
        {"DATE=0314 TIME=0912 NMBR=+8613700000004 NAME=ZHANG", ModemLine::Number, "+8613700000004"},
        {"NMBR = P", ModemLine::Number, "P"},
        {"DDN_NMBR = 5551234", ModemLine::Other, {}},
        {"DATE = 0314", ModemLine::Other, {}},
        {"OK", ModemLine::Other, {}},
        {"ERROR", ModemLine::Refused, {}},
        {"AT+VCID=1", ModemLine::Other, {}},
    };
    for (const Case& c : cases) {
        const ModemLine read = readModemLine(c.line);
        EXPECT_EQ(read.kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(read.number, c.number) << c.line.toStdString();
    }
}
