#include "app/startup/demo_shop.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <random>

#include "data/db.h"
#include "data/home.h"
#include "data/lunar/lunar.h"
#include "data/menu_catalogue.h"
#include "data/money.h"
#include "data/numbering.h"
#include "data/rows.h"
#include "data/schema/upgrade.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"
#include "documents/document_states.h"
#include "documents/documents.h"
#include "funds/expenses.h"
#include "funds/partner_money.h"
#include "funds/partners.h"
#include "members/anniversaries.h"
#include "members/introducers.h"
#include "members/member_records.h"
#include "members/points_exchange.h"
#include "members/stored_value.h"
#include "orders/commissions.h"
#include "orders/order_actions.h"
#include "orders/order_returns.h"
#include "orders/posting.h"
#include "pictures/pictures.h"
#include "session/login.h"
#include "settings/shop_info.h"
#include "settings/visible_stores.h"
#include "stock/arrangements.h"
#include "stock/materials.h"
#include "stock/stock_journal.h"

namespace fv::demo {

namespace {

const QString MainStore = QStringLiteral("总店");
const QString Branch = QStringLiteral("东城分店");
const QString MainWarehouse = QStringLiteral("总店仓库");
const QString BranchWarehouse = QStringLiteral("东城分店仓库");
const QString Admin = QStringLiteral("系统管理员");
const QString DemoMark = QStringLiteral("demo");

// The staff of each store: order takers, florists and delivery people in one list.
const QStringList MainStaff = {"小王", "小李", "小赵", "小陈"};
const QStringList BranchStaff = {"小刘", "小周", "小吴"};

const char* const Surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const char* const GivenNames[] = {"丽", "静", "敏", "伟", "芳", "娜", "秀英", "强", "磊", "洋", "艳", "勇", "军",
                                  "杰", "娟", "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "婷", "晨", "雪"};
const char* const Streets[] = {"花园路", "人民路", "解放路", "中山路", "建设路", "和平街", "新华街", "文化路"};

DbError refusal(const QString& what, const Problem& p) { return DbError(QString("演示数据：%1 被拒绝：%2").arg(what, p.message)); }
void require(const QString& what, const Problem& p) {
    if (p) throw refusal(what, p);
}

// The generator, the days and the rows the areas share.
struct Demo {
    Db& db;
    QString home;
    QDate first, today;  // the three months of business
    std::mt19937 random{20261214};
    int below(int n) { return int(random() % unsigned(n)); }
    template <class T>
    const T& pick(const QList<T>& list) { return list[below(int(list.size()))]; }
    bool chance(int percent) { return below(100) < percent; }
    QString day(const QDate& d) const { return d.toString("yyyy-MM-dd"); }
    Actor actor(const QDate& d, const QString& store = MainStore) const { return {day(d), Admin, store}; }
    QString person() {
        return QString::fromUtf8(Surnames[below(std::size(Surnames))]) +
               QString::fromUtf8(GivenNames[below(std::size(GivenNames))]);
    }
    QString phone() { return QString("13%1%2").arg(below(10)).arg(10000000 + below(89999999)); }
    QString address() {
        return QString("%1 %2 号").arg(QString::fromUtf8(Streets[below(std::size(Streets))])).arg(1 + below(300));
    }

    struct Item {
        qint64 id = 0;
        QString code, name, unit, category;
        Money cost, price;
    };
    QList<Item> materials, arrangements;
    struct Member {
        qint64 id = 0;
        QString card, name, sex, phone, type, discount;
    };
    QList<Member> members;
    qint64 supplier = 0, florist = 0, hotel = 0, company = 0;
};

// Shop information, the branch store with its warehouse, the staff of both stores and the users.
void makeStoresAndStaff(Demo& d) {
    settings::ShopInfo info = settings::loadShopInfo(d.db);
    info.DName = "花语演示花店";
    info.DPhone = "010-88886666";
    info.DAdd = "花园路 18 号";
    settings::saveShopInfo(d.db, info);
    inTransaction(d.db, [&] {
        d.db.run("UPDATE BStore SET thePhone = ?, theAdd = ? WHERE theName = ?", {"010-88886666", "花园路 18 号", MainStore});
        insertRow(d.db, "BStore",
                  {{"theName", Branch}, {"thePhone", "010-66668888"}, {"theAdd", "东城区和平街 6 号"}, {"Remark", ""},
                   {"thePY", text::GetPY(Branch, text::kPinyinDefault, 20)}},
                  true);
        insertRow(d.db, "BWare", {{"theName", BranchWarehouse}, {"MDName", Branch}, {"thePhone", "010-66668888"}}, true);
        for (const auto& [store, staff] : {std::pair{MainStore, MainStaff}, std::pair{Branch, BranchStaff}})
            for (const QString& name : staff)
                insertRow(d.db, "BArtificer",
                          {{"MDName", store}, {"AName", name}, {"APhone", d.phone()}, {"AAddress", d.address()},
                           {"theState", "启用"}, {"thePY", text::GetPY(name, text::kPinyinDefault, 20)}},
                          true);
    });
    for (const QString& store : {MainStore, Branch})
        orders::saveCommissionSettings(d.db, store, orders::CommissionSettings::defaults());
    // The administrator of the main store sees the branch's data too.
    settings::saveVisibleStores(d.db, Admin, MainStore, {Branch});
    // The demo users: the administrator and a clerk of the branch who takes its orders.
    for (const DemoUser& u : demoUsers()) {
        if (u.name != Admin) {
            inTransaction(d.db, [&] {
                insertRow(d.db, "SUser",
                          Fields{{"MDName", u.store}, {"UName", u.name}, {"theState", "启用"}, {"theM", "是"},
                                 {"theD", "否"}, {"theE", "是"}} +
                              login::initialPassword(u.password),
                          true);
                for (const MenuCode& m : menuCodes())
                    if (m.code.startsWith('1') || m.code.startsWith('2'))
                        insertRow(d.db, "theLevel", {{"User_Name", u.name}, {"Menu", m.code}});
            });
        }
        login::setPassword(d.db, u.name, u.password);
    }
}

// A picture for a catalogue item: a bloom in the item's colour over a soft background, with its name.
QImage itemPicture(const QString& name, int hue) {
    QImage image(480, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 30, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 140, 60), 10));
    p.drawLine(240, 250, 240, 430);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(hue, 170, 230));
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(240, 190);
        p.rotate(60 * i);
        p.drawEllipse(QPointF(0, -70), 45, 75);
        p.restore();
    }
    p.setBrush(QColor(250, 215, 80));
    p.drawEllipse(QPointF(240, 190), 38, 38);
    p.setPen(QColor(70, 70, 70));
    QFont font = p.font();
    font.setPixelSize(40);
    p.setFont(font);
    p.drawText(QRect(0, 400, 480, 70), Qt::AlignCenter, name);
    return image;
}

void addPicture(Demo& d, const QString& prefix, const QString& code, const QString& name, int hue) {
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    if (!itemPicture(name, hue).save(file)) throw DbError("演示数据：图片无法写入 " + file);
    const QString failed = pictures::uploadPicture(d.home, prefix, code, file);
    if (!failed.isEmpty()) throw DbError("演示数据：" + failed);
}

// Materials and arrangements with their bills of materials and pictures; the arrangements'
// opening stock in both warehouses (the materials come in by purchase).
void makeCatalogue(Demo& d) {
    struct M {
        const char* name;
        const char* category;
        const char* unit;
        int cost, price;
    };
    const M materials[] = {{"红玫瑰", "主花", "枝", 2, 6},      {"白玫瑰", "主花", "枝", 2, 6},
                           {"粉百合", "主花", "枝", 6, 15},     {"康乃馨", "主花", "枝", 1, 4},
                           {"向日葵", "主花", "枝", 4, 10},     {"郁金香", "主花", "枝", 5, 12},
                           {"满天星", "辅花", "扎", 8, 20},     {"尤加利叶", "辅花", "扎", 6, 15},
                           {"勿忘我", "辅花", "扎", 7, 18},     {"包装纸", "包装材料", "张", 1, 3},
                           {"丝带", "包装材料", "条", 1, 2},    {"花篮", "花篮", "个", 15, 35}};
    const Actor creator = d.actor(d.first.addDays(-1));
    int hue = 0;
    for (const M& m : materials) {
        stock::MaterialFields f;
        f.theType = m.category, f.theName = m.name, f.theUnit = m.unit;
        f.theJJ = QString::number(m.cost), f.theFJ = QString::number(m.price);
        f.theNum = stock::proposedMaterialCode(d.db, creator.workDate);
        f.drawCode = true;
        const stock::MaterialSave saved = stock::saveMaterial(d.db, 0, f, creator, stock::MaterialForm::CatalogueNew);
        require(m.name, saved.problem);
        d.materials.append({saved.id, saved.code, m.name, m.unit, m.category, Money::yuan(m.cost), Money::yuan(m.price)});
        addPicture(d, pictures::kMaterialPrefix, saved.code, m.name, hue = (hue + 29) % 360);
    }
    const auto material = [&](const QString& name) {
        for (const Demo::Item& m : d.materials)
            if (m.name == name) return m;
        throw DbError("演示数据：没有花材 " + name);
    };
    struct A {
        const char* name;
        const char* category;
        const char* unit;
        int price;
        QList<std::pair<const char*, int>> bill;
    };
    const A arrangements[] = {
        {"浪漫红玫瑰花束", "花束", "束", 199, {{"红玫瑰", 11}, {"满天星", 1}, {"包装纸", 2}, {"丝带", 1}}},
        {"纯白之恋", "花束", "束", 219, {{"白玫瑰", 11}, {"尤加利叶", 1}, {"包装纸", 2}, {"丝带", 1}}},
        {"感恩康乃馨", "花束", "束", 129, {{"康乃馨", 19}, {"满天星", 1}, {"包装纸", 2}}},
        {"阳光向日葵", "花束", "束", 159, {{"向日葵", 6}, {"勿忘我", 1}, {"包装纸", 2}}},
        {"百合花篮", "花篮", "个", 299, {{"粉百合", 8}, {"康乃馨", 10}, {"花篮", 1}}},
        {"开业花篮", "花篮", "个", 399, {{"向日葵", 10}, {"粉百合", 6}, {"花篮", 1}, {"丝带", 2}}},
        {"郁金香瓶插", "瓶插花", "组", 179, {{"郁金香", 10}, {"尤加利叶", 1}}},
    };
    for (const A& a : arrangements) {
        QList<stock::BillLine> bill;
        for (const auto& [name, count] : a.bill) {
            const Demo::Item m = material(name);
            bill.append({m.id, QString::number(count), m.cost.toString(), ""});
        }
        stock::ArrangementFields f;
        f.theType = a.category, f.theName = a.name, f.theUnit = a.unit, f.theMoney = QString::number(a.price);
        f.theNum = numbering::proposedSP_In(d.db, d.first.addDays(-1));
        f.drawCode = true;
        const stock::AddOutcome added = stock::addArrangement(d.db, f, bill, creator, stock::AddMode::Entry);
        require(a.name, added.problem);
        d.arrangements.append({added.id, added.code, a.name, a.unit, a.category, stock::billTotal(bill),
                               Money::yuan(a.price)});
        addPicture(d, pictures::kArrangementPrefix, added.code, a.name, hue = (hue + 47) % 360);
        for (const QString& warehouse : {MainWarehouse, BranchWarehouse})
            stock::moveStockWithJournal(d.db, stock::StockKind::Arrangement, added.id, 400, warehouse, creator,
                                        stock::JournalOpeningStock);
    }
}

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

// The partner units: a flower wholesaler and a supplier of vases (purchases and payments), a hotel
// and a company (sales, rentals and receipts).
void makePartners(Demo& d) {
    const auto unit = [&](const QString& name, const QString& contact, const QString& trade) {
        const funds::AddedUnit added =
            funds::addUnit(d.db, d.actor(d.first.addDays(-1)),
                           {name, contact, d.phone(), "", "", "北京", "北京", d.address(), "", "", "", "", trade, ""});
        require(name, added.problem);
        return added.id;
    };
    d.supplier = unit("昆明花卉批发", "王经理", "鲜花批发");
    d.florist = unit("花器花艺用品", "陈经理", "花器");
    d.hotel = unit("喜来酒店", "赵经理", "酒店");
    d.company = unit("花园科技公司", "孙主任", "公司");
}

documents::Document document(Demo& d, const QDate& on, qint64 partner, const QString& warehouse, const QString& remark) {
    documents::Document doc;
    doc.date = d.day(on), doc.partner = partner, doc.handler = d.pick(MainStaff), doc.warehouse = warehouse;
    doc.remark = remark;
    return doc;
}

void addLine(documents::Document& doc, const Demo::Item& item, int count, Money price) {
    doc.lines.append({item.id, count, price, price * count, ""});
}

void save(Demo& d, const documents::DocumentKind& kind, const documents::Document& doc, const Actor& actor) {
    require(kind.caption, documents::saveDocument(d.db, kind, doc, true, actor, false).problem);
}

// The material documents of each week, the last week's today: a purchase for both warehouses, a
// transfer to the branch, a sale and a rental to the partners, wilted stock written off and, now and
// then, an overflow.
void makeStockDocuments(Demo& d) {
    for (QDate week = d.today; week >= d.first; week = week.addDays(-7)) {
        const Actor actor = d.actor(week);
        documents::Document purchase = document(d, week, d.supplier, MainWarehouse, "每周进货");
        for (const Demo::Item& m : d.materials) addLine(purchase, m, m.category == "花篮" ? 40 : 400, m.cost);
        const Money total = documents::documentTotal(purchase);
        purchase.paid = (d.chance(50) ? total : total - Money::yuan(200)).toString();
        purchase.method = "现金";
        save(d, documents::materialPurchase(), purchase, actor);

        documents::Document transfer = document(d, week, 0, BranchWarehouse, "分店补货");
        transfer.sourceWarehouse = MainWarehouse;
        for (const Demo::Item& m : d.materials) addLine(transfer, m, m.category == "花篮" ? 10 : 100, m.cost);
        save(d, documents::materialTransfer(), transfer, actor);

        const QDate saleDay = std::min(week.addDays(2), d.today);
        documents::Document sale = document(d, saleDay, d.pick(QList<qint64>{d.hotel, d.company}), MainWarehouse, "");
        for (int i = 0; i < 3; ++i) {
            const Demo::Item& m = d.materials[d.below(9)];
            addLine(sale, m, 20 + d.below(30), m.price);
        }
        sale.paid = d.chance(50) ? documents::documentTotal(sale).toString() : "0";
        sale.method = "现金";
        save(d, documents::materialSale(), sale, d.actor(saleDay));

        const QDate lossDay = std::min(week.addDays(4), d.today);
        documents::Document loss = document(d, lossDay, 0, MainWarehouse, "花材枯萎");
        for (int i = 0; i < 2; ++i) {
            const Demo::Item& m = d.materials[d.below(6)];
            addLine(loss, m, 5 + d.below(10), m.cost);
        }
        save(d, documents::materialLoss(), loss, d.actor(lossDay));

        if (week == d.today || d.chance(40)) {
            documents::Document overflow = document(d, lossDay, 0, MainWarehouse, "盘点多出");
            addLine(overflow, d.materials[d.below(9)], 3, d.materials[0].cost);
            save(d, documents::materialOverflow(), overflow, d.actor(lossDay));
        }

        documents::Document rental = document(d, saleDay, d.hotel, MainWarehouse, "大堂摆花");
        addLine(rental, d.materials[11], 4, Money::yuan(30));
        rental.paid = "0", rental.method = "现金";
        rental.rent = "120";
        rental.until = d.day(saleDay.addDays(30));
        rental.state = std::array{"未摆", "已摆", "回收"}[d.below(3)];
        save(d, documents::materialRental(), rental, d.actor(saleDay));
    }
}

// Partner money: the wholesaler is paid and the hotel pays every month; expenses of the month. The
// last month's are today's.
void makeMoney(Demo& d) {
    for (QDate on = d.today; on >= d.first; on = on.addDays(-30)) {
        const Actor actor = d.actor(on);
        require("付款", funds::savePartnerMoney(d.db, funds::paymentKind(),
                                                {d.supplier, "300", "现金", "小王", "货款", d.day(on)}, actor)
                            .problem);
        require("收款", funds::savePartnerMoney(d.db, funds::receiptKind(),
                                                {d.hotel, "300", "现金", "小王", "花材款", d.day(on)}, actor)
                            .problem);
        for (const auto& [type, detail, amount] : {std::tuple{"管理费用", "房租", "3000"}, std::tuple{"管理费用", "工资", "8000"},
                                                   std::tuple{"管理费用", "电费", "260"}, std::tuple{"销售费用", "广告费", "500"}})
            require("支出", funds::saveExpense(d.db, {type, detail, amount, "0", "现金", "小王", "", d.day(on)}, actor).problem);
    }
}

orders::Order newOrder(Demo& d, const QDate& on, const QString& store, bool pickUp) {
    using namespace orders;
    const QStringList& staff = store == MainStore ? MainStaff : BranchStaff;
    const QString warehouse = store == MainStore ? MainWarehouse : BranchWarehouse;
    Order o;
    o.orderDate = d.day(on);
    if (d.chance(80)) {
        const Demo::Member& m = d.pick(d.members);
        o.memberId = m.id, o.cardNumber = m.card, o.memberType = m.type, o.discount = m.discount;
        o.pointsRatio = "1";
        o.DName = m.name, o.DSex = m.sex, o.DPhone = m.phone;
    } else {
        o.walkIn = true, o.discount = "100", o.pointsRatio = "1";
        o.DName = d.person(), o.DSex = d.chance(50) ? "女" : "男", o.DPhone = d.phone();
    }
    o.SName = d.person(), o.SSex = d.chance(60) ? "女" : "男", o.SPhone = d.phone();
    o.SArea = d.chance(70) ? "市区" : "郊区", o.SAdd = d.address();
    o.YYt = d.pick(QStringList{"生日", "爱情", "友情", "祝福", "探望"}), o.YWP = d.pick(QStringList{"恋人", "朋友", "家人", "同事"});
    o.YDate = d.day(on.addDays(d.below(3)));
    o.timeSlot = d.pick(QStringList{"上午", "下午", "晚上"});
    o.YLY = d.pick(QStringList{"生日快乐！", "愿你每天都开心。", "早日康复！", "我爱你。", "祝开业大吉！"});
    o.deliveryFee = QString::number(d.below(3) * 10);
    o.orderTaker = d.pick(staff), o.florist = d.pick(staff), o.deliverer = d.pick(staff);
    o.BType = d.pick(QStringList{"电话订单", "电话订单", "网络订单", "客户上门"});
    o.warehouse = warehouse;
    o.takeStock = true;
    o.vaseBack = d.chance(5);
    o.state = pickUp ? ToPickUp : ToDeliver;
    const Demo::Item& a = d.pick(d.arrangements);
    o.lines = {{ArrangementLine, a.id, a.name, a.unit, 1 + d.below(2), a.price, "", a.cost, a.category, warehouse, a.code, o.florist}};
    if (d.chance(30)) {
        const Demo::Item& m = d.materials[d.below(6)];
        o.lines.append({MaterialLine, m.id, m.name, m.unit, 3 + d.below(9), m.price, "", m.cost, m.category, warehouse, m.code, ""});
    }
    // Paid in full, in part or not at all; now and then from the member's card.
    const Money sum = total(o);
    const int way = d.below(10);
    const Money paid = way < 7 ? sum : way < 9 ? Money::fromRaw(sum.raw() / 2) : Money();
    QString method = d.pick(QStringList{"现金", "现金", "支付宝", "银联卡"});
    if (!o.walkIn && d.chance(20)) {
        const Money balance = Money::fromVariant(d.db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {o.memberId}));
        if (balance >= paid) method = members::CardMethod;
    }
    if (!paid.isZero()) o.receipts = {{0, method, paid, "", ""}};
    o.received = paid.toString();
    return o;
}

// Orders of every day, each store its own, followed through as the shop would: delivered or picked
// up on their day, most of what is owed collected later, one debt written off, a returned line and
// a voided order; the orders of today and the coming days wait for delivery.
void makeOrders(Demo& d) {
    QList<qint64> owing;
    for (QDate on = d.first; on <= d.today; on = on.addDays(1)) {
        for (int i = 0, n = 3 + d.below(4); i < n; ++i) {
            const QString store = i % 3 == 2 ? Branch : MainStore;
            // One in seven orders is picked up at the store, the first of today's among them.
            const orders::Order o = newOrder(d, on, store, d.chance(15) || (on == d.today && i == 0));
            const Actor taker{d.day(on), store == MainStore ? Admin : demoUsers()[1].name, store};
            const orders::PostResult posted = orders::post(d.db, o, {taker, {"100", "1"}, members::Points::whole(1), true});
            require("订单", posted.problem);
            const QDate due = QDate::fromString(o.YDate, "yyyy-MM-dd");
            if (due >= d.today) continue;
            const Actor done{o.YDate, taker.userName, store};
            if (o.state == orders::ToPickUp) require("已取", orders::pickUp(d.db, posted.orderId, done));
            else require("已送", orders::deliver(d.db, posted.orderId, {o.YDate, 10 + d.below(8), 30, o.deliverer, o.florist}, done));
            if (!orders::receiptsSum(o).isZero() && orders::receiptsSum(o) < orders::total(o)) owing.append(posted.orderId);
        }
    }
    // Most debts are collected a few days later; the newest one is written off today.
    for (int i = 0; i < owing.size(); ++i) {
        const qint64 id = owing[i];
        const QDate due = QDate::fromString(d.db.scalar("SELECT YDate FROM UOrder WHERE ID = ?", {id}).toString(), "yyyy-MM-dd");
        const QDate on = std::min(due.addDays(3), d.today);
        const Actor actor = d.actor(on);
        if (i == owing.size() - 1) {
            require("坏帐", orders::writeOff(d.db, id, "客户联系不上", d.actor(d.today)));
            continue;
        }
        if (i % 3 == 0) continue;  // still owed
        const Money owed = Money::fromVariant(d.db.scalar("SELECT MYE FROM UOrder WHERE ID = ?", {id}));
        require("收款", orders::collect(d.db, id, {owed.toString(), "现金", false, true, d.day(on), "小王", ""}, actor));
    }
    // A bouquet of yesterday's delivery returned today, and an order cancelled by its customer.
    const QDate returnDay = d.today;
    const qint64 line = d.db.scalar("SELECT MIN(b.ID) FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum "
                                    "WHERE o.theState = '已送' AND o.WName = ? AND o.YDate < ?",
                                    {MainWarehouse, d.day(returnDay)})
                            .toLongLong();
    if (line) {
        const std::optional<orders::ReturnableLine> returnable = orders::readReturnableLine(d.db, line);
        require("退货", orders::returnLine(d.db, {line, d.day(returnDay), "1", returnable->price.toString(), "现金", "小王",
                                                  MainWarehouse, "花有损伤"},
                                          d.actor(returnDay)));
    }
    const qint64 cancelled =
        d.db.scalar("SELECT MAX(ID) FROM UOrder WHERE theState = '未送' AND theDel = '否' AND WName = ?", {MainWarehouse}).toLongLong();
    if (cancelled) require("注销订单", orders::voidOrder(d.db, cancelled, d.actor(d.today)));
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

}  // namespace

const QList<DemoUser>& demoUsers() {
    static const QList<DemoUser> users = {{Admin, "demo", MainStore}, {"分店店员", "demo", Branch}};
    return users;
}

bool isDemoHome(const QString& home) { return readLocalSettings(home).value(DemoMark) == "是"; }

QString demoLoginNote() {
    QStringList users;
    for (const DemoUser& u : demoUsers()) users << QString("%1（%2）密码 %3").arg(u.name, u.store, u.password);
    return "这是演示花店，其中的会员、订单和单据都是示例数据。\n演示用户：" + users.join("；") + "。";
}

int makeDemoShop(const QString& home, const QDate& today, QTextStream& out, QTextStream& err) {
    const DatabaseConfig config = readDatabaseConfig(home);
    if (config.postgres || QFileInfo::exists(config.sqliteFile)) {
        err << QString("主目录 %1 里已有数据库，演示花店只建在新的主目录里。请用 --home 指定一个新的文件夹。\n").arg(home);
        return 1;
    }
    prepareHomeAndLog(home);
    Db db = openHomeDatabase(home);
    schema::ensureSchema(db);
    Demo d{db, home, today.addDays(-90), today};
    makeStoresAndStaff(d);
    makeCatalogue(d);
    makePartners(d);
    makeMembers(d);
    makeStockDocuments(d);
    makeOrders(d);
    makeExchanges(d);
    makeMoney(d);
    writeLocalSettings(home, {{DemoMark, "是"}});
    out << QString("已在主目录 %1 建立演示花店：%2 个会员，%3 张订单。\n")
               .arg(home)
               .arg(d.members.size())
               .arg(db.scalar("SELECT COUNT(*) FROM UOrder").toLongLong());
    out << demoLoginNote() << "\n";
    return 0;
}

}  // namespace fv::demo
