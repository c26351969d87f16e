/*
 * Builds a sample shop in a new home folder by calling the same service functions the screens use,
 * in a fixed order set by makeDemoShop. makeStoresAndStaff and makeCatalogue fill the shared Demo
 * context: its material and arrangement lists are what later steps draw on, so these two run
 * first. Inside makeCatalogue, each arrangement's bill looks its materials up by name in
 * d.materials, and every catalogue item gets a generated picture uploaded through a temporary
 * file. Once every step has finished, the home's local settings get the mark that isDemoHome
 * reads, and demoLoginNote lists the demo users with their passwords.
 */
#include "app/startup/demo_shop.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/startup/demo_context.h"
#include "data/home.h"
#include "data/menu_catalogue.h"
#include "data/numbering.h"
#include "data/rows.h"
#include "data/schema/upgrade.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"
#include "orders/commissions.h"
#include "pictures/pictures.h"
#include "session/login.h"
#include "settings/shop_info.h"
#include "settings/visible_stores.h"
#include "stock/arrangements.h"
#include "stock/materials.h"
#include "stock/stock_journal.h"

namespace fv::demo {

namespace {

// Key in the home folder's local settings. makeDemoShop writes it as its last step, and isDemoHome
// compares it against the same value.
const QString DemoMark = QStringLiteral("demo");

// A picture for a catalogue item: a bloom in the item's colour over a soft background, with its name.
QImage itemPicture(const QString& name, int hue) {
    // 480×480 canvas. The background uses the item's hue at low saturation, and the petals use the
    // same hue at higher saturation, so each item's picture has its own colour family.
    QImage image(480, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 30, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 140, 60), 10));
    // The stem runs from just under the bloom centre at (240,190) down towards the bottom edge.
    p.drawLine(240, 250, 240, 430);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(hue, 170, 230));
    // Six petals. Each is an ellipse 70 px above the centre, drawn after rotating by 60° steps, so
    // together they cover the full circle. save/restore undoes the translate and rotate before the
    // next petal.
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(240, 190);
        p.rotate(60 * i);
        p.drawEllipse(QPointF(0, -70), 45, 75);
        p.restore();
    }
    // The yellow centre is drawn after the petals so it covers their inner ends.
    p.setBrush(QColor(250, 215, 80));
    p.drawEllipse(QPointF(240, 190), 38, 38);
    p.setPen(QColor(70, 70, 70));
    QFont font = p.font();
    font.setPixelSize(40);
    p.setFont(font);
    // The name is centred in a 70 px band starting at y=400, over the lower part of the stem.
    p.drawText(QRect(0, 400, 480, 70), Qt::AlignCenter, name);
    return image;
}

// The PNG lives in a QTemporaryDir, which is removed when this function returns, so the file
// exists only during uploadPicture. An empty string from uploadPicture means success; any other
// text is thrown as DbError, which stops the demo build.
void addPicture(Demo& d, const QString& prefix, const QString& code, const QString& name, int hue) {
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    if (!itemPicture(name, hue).save(file)) throw DbError("演示数据：图片无法写入 " + file);
    const QString failed = pictures::uploadPicture(d.home, prefix, code, file);
    if (!failed.isEmpty()) throw DbError("演示数据：" + failed);
}


}  // namespace

// Shop information, the branch store with its warehouse, the staff of both stores and the users.
void makeStoresAndStaff(Demo& d) {
    // Loads the stored shop info and changes only name, phone and address, so every other field
    // keeps its stored value.
    settings::ShopInfo info = settings::loadShopInfo(d.db);
    info.DName = "花语演示花店";
    info.DPhone = "010-88886666";
    info.DAdd = "花园路 18 号";
    settings::saveShopInfo(d.db, info);
    // The main store update, the branch with its warehouse and all staff rows are written together
    // inside one inTransaction call.
    inTransaction(d.db, [&] {
        d.db.run("UPDATE BStore SET thePhone = ?, theAdd = ? WHERE theName = ?", {"010-88886666", "花园路 18 号", MainStore});
        insertRow(d.db, "BStore",
                  {{"theName", Branch}, {"thePhone", "010-66668888"}, {"theAdd", "东城区和平街 6 号"}, {"Remark", ""},
                   {"thePY", text::GetPY(Branch, text::kPinyinDefault, 20)}},
                  true);
        // The branch warehouse names its store through MDName, which links it to the branch row
        // inserted just above.
        insertRow(d.db, "BWare", {{"theName", BranchWarehouse}, {"MDName", Branch}, {"thePhone", "010-66668888"}}, true);
        // Each store is paired with its own staff list; every staff member gets a random phone and
        // address and starts enabled.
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
        // Only users other than Admin get a new SUser row and menu rights here. setPassword below
        // still runs for every demo user, Admin included.
        if (u.name != Admin) {
            inTransaction(d.db, [&] {
                insertRow(d.db, "SUser",
                          Fields{{"MDName", u.store}, {"UName", u.name}, {"theState", "启用"}, {"theM", "是"},
                                 {"theD", "否"}, {"theE", "是"}} +
                              login::initialPassword(u.password),
                          true);
                // Grants only the menu codes starting with '1' or '2'; no other menu is given to
                // these users.
                for (const MenuCode& m : menuCodes())
                    if (m.code.startsWith('1') || m.code.startsWith('2'))
                        insertRow(d.db, "theLevel", {{"User_Name", u.name}, {"Menu", m.code}});
            });
        }
        login::setPassword(d.db, u.name, u.password);
    }
}


// Materials and arrangements with their bills of materials and pictures; the arrangements'
// opening stock in both warehouses (the materials come in by purchase).
void makeCatalogue(Demo& d) {
    // Cost and price are whole yuan. They become strings for the form fields and Money through
    // Money::yuan for d.materials.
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
    // Every catalogue item is created as of the day before d.first, so it exists before any
    // document of the first business day.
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
        // The hue steps by 29° per material, wrapping at 360: 29, 58, … up to 348 for the twelfth.
        // The arrangements continue from there in 47° steps, so the first is (348+47)%360 = 35.
        addPicture(d, pictures::kMaterialPrefix, saved.code, m.name, hue = (hue + 29) % 360);
    }
    // Returns a copy of the named Item. A bill naming a material absent from the table above
    // throws DbError and stops the build.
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
            // Each bill line carries the material's id, the count and the material's cost. The
            // arrangement's cost stored in d.arrangements is stock::billTotal of these lines.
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
        // Every arrangement opens with 400 in both warehouses, journalled as opening stock.
        // Materials get no opening stock here.
        for (const QString& warehouse : {MainWarehouse, BranchWarehouse})
            stock::moveStockWithJournal(d.db, stock::StockKind::Arrangement, added.id, 400, warehouse, creator,
                                        stock::JournalOpeningStock);
    }
}



// Built once on first call and shared by the SUser inserts, setPassword and demoLoginNote. Both
// users have the same password.
const QList<DemoUser>& demoUsers() {
    static const QList<DemoUser> users = {{Admin, "demo", MainStore}, {"分店店员", "demo", Branch}};
    return users;
}

// True only when the mark holds exactly the value makeDemoShop writes; any other value gives
// false.
bool isDemoHome(const QString& home) { return readLocalSettings(home).value(DemoMark) == "是"; }

QString demoLoginNote() {
    QStringList users;
    // One entry per user: name, store in brackets, then password. Entries are joined with a
    // full-width semicolon.
    for (const DemoUser& u : demoUsers()) users << QString("%1（%2）密码 %3").arg(u.name, u.store, u.password);
    return "这是演示花店，其中的会员、订单和单据都是示例数据。\n演示用户：" + users.join("；") + "。";
}

int makeDemoShop(const QString& home, const QDate& today, QTextStream& out, QTextStream& err) {
    const DatabaseConfig config = readDatabaseConfig(home);
    // The refusal comes before prepareHomeAndLog, so a home that names a server, or already has
    // its SQLite file, is left unchanged and the call returns 1.
    if (config.postgres || QFileInfo::exists(config.sqliteFile)) {
        err << QString("主目录 %1 里已有数据库，演示花店只建在新的主目录里。请用 --home 指定一个新的文件夹。\n").arg(home);
        return 1;
    }
    prepareHomeAndLog(home);
    Db db = openHomeDatabase(home);
    schema::ensureSchema(db);
    // The business period starts 90 days before today and ends today.
    Demo d{db, home, today.addDays(-90), today};
    // Order matters. Members come before orders, because newOrder picks from d.members and
    // d.arrangements. Exchanges come after orders and top-ups, because they only select members
    // whose points reached 300.
    makeStoresAndStaff(d);
    makeCatalogue(d);
    makePartners(d);
    makeMembers(d);
    makeStockDocuments(d);
    makeArrangementDocuments(d);
    makeProductions(d);
    makeOrders(d);
    makeExchanges(d);
    makeMessages(d);
    makeMoney(d);
    // Written only after every step has returned. A throw from any step leaves the folder without
    // the demo mark.
    writeLocalSettings(home, {{DemoMark, "是"}});
    out << QString("已在主目录 %1 建立演示花店：%2 个会员，%3 张订单。\n")
               .arg(home)
               .arg(d.members.size())
               .arg(db.scalar("SELECT COUNT(*) FROM UOrder").toLongLong());
    out << demoLoginNote() << "\n";
    return 0;
}

}  // namespace fv::demo
