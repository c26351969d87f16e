#include "app/startup/demo_context.h"
#include "comm/sms_records.h"
#include "data/lunar/lunar.h"
#include "members/anniversaries.h"
#include "members/introducers.h"
#include "members/member_records.h"
#include "members/points_exchange.h"
#include "members/stored_value.h"

namespace fv::demo {

// A few hundred members of the types the shop offers, made over the first weeks: some with solar
// or lunar birthdays and anniversaries in the coming week, some with an introducer; then top-ups
// for a part of them.
void makeMembers(Demo& d) {
    struct Type {
        const char* name;
        const char* discount;
    };
    const Type types[] = {{"积分卡", "100"}, {"积分卡", "100"}, {"银卡", "95"}, {"金卡", "90"}};
    for (int i = 0; i < 240; ++i) {
        const QDate made = d.first.addDays(i / 12);
        const Type& type = types[d.below(std::size(types))];
        members::MemberFields f;
        f.CNum = members::NewNum_C(d.db, d.day(made));
        f.CName = d.person();
        f.CSex = d.chance(70) ? "女" : "男";
        f.CPhone = d.phone();
        f.CAddress = d.address();
        f.CType = type.name, f.theZK = type.discount, f.theJFType = "1";
        // Every twentieth member has a solar birthday, every twentieth another a lunar one, in the
        // coming week; the others any day of the year.
        const QDate soon = d.today.addDays(i % 7);
        if (i % 20 == 0) f.CBir = soon.toString("MM-dd");
        else if (i % 20 == 1) f.NLBir = lunar::lunarMonthDay(soon);
        else f.CBir = QDate(2000, 1, 1).addDays(d.below(365)).toString("MM-dd");
        if (d.chance(10)) f.CUnit = "花园科技公司";
        const members::SaveOutcome saved = members::saveMember(d.db, 0, f, d.actor(made, i % 3 ? MainStore : Branch));
        require(f.CName, saved.problem);
        d.members.append({saved.cid, f.CNum, f.CName, f.CSex, f.CPhone, f.CType, f.theZK});
        if (i % 15 == 2) members::addAnniversary(d.db, saved.cid, soon.toString("MM-dd"), "结婚纪念日");
    }
    // Introducers: members who brought a friend, rewarded with stored value and points.
    for (int i = 5; i < 45; i += 8) {
        const Demo::Member& introduced = d.members[i + 1];
        members::RewardEntry e{introduced.id, d.members[i].id, "20", "50", "小王", "小李", "介绍新会员"};
        require("介绍人", members::recordIntroducer(d.db, e, d.actor(d.today.addDays(-i))).problem);
    }
    // Top-ups: one member in four puts money on the card, some with a bonus; the first today.
    for (int i = 0; i < d.members.size(); i += 4) {
        const QDate on = i == 0 ? d.today : d.first.addDays(d.below(d.first.daysTo(d.today)));
        const int amount = std::array{500, 1000, 2000}[d.below(3)];
        members::TopUpEntry e{d.members[i].id, d.day(on), QString::number(amount), QString::number(amount / 10),
                              d.chance(60) ? "现金" : "支付宝", "小王", ""};
        require("储值", members::topUp(d.db, e, d.actor(on)).problem);
    }
}


// Members who collected points exchange some of them.
void makeExchanges(Demo& d) {
    const QStringList ids = d.db.column("SELECT CID FROM BCustom WHERE theType = '会员' AND theDel = '否' AND theJF >= 300 ORDER BY CID");
    for (int i = 0; i < ids.size() && i < 6; ++i) {
        const QDate on = d.today.addDays(-i * 5);
        members::ExchangeEntry e{ids[i].toLongLong(), "100", "小熊玩偶", "", d.day(on), "小王"};
        require("积分兑换", members::exchangePoints(d.db, e, d.actor(on)).problem);
    }
}


// The shop's greeting texts and the messages the gateway accepted over the last weeks: a birthday
// greeting or a holiday note to a few members each week, the last ones today.
void makeMessages(Demo& d) {
    const QList<std::pair<QString, QString>> texts = {
        {"生日祝福", "祝您生日快乐！花语演示花店为您准备了生日鲜花优惠，欢迎光临。"},
        {"节日问候", "节日快乐！本周鲜花花束九五折，花语演示花店恭候您的光临。"}};
    for (const auto& [name, value] : texts) require("短信 " + name, comm::addSmsText(d.db, name, value));
    for (QDate on = d.today; on > d.today.addDays(-28); on = on.addDays(-7)) {
        const auto& [name, value] = d.pick(texts);
        for (int i = 0; i < 3; ++i) {
            const Demo::Member& m = d.pick(d.members);
            const comm::SmsRecipient to{0, members::MemberKind, m.card, m.type, m.name, m.sex, m.phone};
            comm::logSentSms(d.db, {d.day(on), Admin, name}, to, value);
        }
    }
}

}  // namespace fv::demo
