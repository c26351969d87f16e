#include "orders/posting.h"

#include <QDate>
#include <QFile>

#include "data/numbering.h"
#include "data/phone_digits.h"
#include "data/services.h"
#include "data/transaction.h"
#include "funds/money_ledger.h"
#include "members/anniversaries.h"
#include "members/consumption.h"
#include "members/stored_value.h"
#include "orders/message_document.h"
#include "orders/order_checks.h"
#include "orders/stored_order.h"
#include "pictures/pictures.h"

namespace fv::orders {

namespace {

const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");
inline QString yesNo(bool b) { return b ? Yes : No; }

QDate workDay(const Actor& actor) { return QDate::fromString(actor.workDate, "yyyy-MM-dd"); }

// A typed number (自动编号 off) must name a file and be unused; the unique index on theNum stops
// a second order taking it between this check and the insert.
void checkTypedNumber(Db& db, const Order& o) {
    if (o.autoNumber) return;
    const QString typed = o.number.trimmed();
    if (!pictures::isPlainCode(typed)) throw Refused{{NumberNotAFileName, field::Number}};
    if (db.rowCount("SELECT 1 FROM UOrder WHERE theNum = ?", {typed}) > 0) throw Refused{{NumberTaken, field::Number}};
}

// The day's temporary number, drawn with the commit: the rows carry a placeholder until then. The
// order's own row is found by its number (`number`, itself a placeholder when drawn with the commit).
QString temporaryNumber(Db& db, const Actor& actor, const QString& number) {
    const QString temp = numbering::NewTempNumAtCommit(
        db, workDay(actor), {{"UTemp", {"TNum"}}, {"UO_SK", {"TNum"}}, {"UOrder", {"TNum"}, {"theNum = ?", {number}}}});
    db.write("INSERT INTO UTemp (TNum, theDate) VALUES (?, ?)", {temp, actor.workDate});
    return temp;
}

// Every row a post writes with the order number (`stand` until the number is drawn with the commit).
QList<numbering::Place> orderNumberPlaces(const QString& stand, qint64 remindedPerson) {
    QList<numbering::Place> places{
        {"UO_Bill", {"theNum"}},
        {"UO_HC", {"theNum"}},
        {"UOrder", {"theNum"}},
        {"UO_SK", {"theNum"}},
        {"UAList", {"theNum"}, {"theT = ? AND theNum = ?", {funds::documentKind(funds::PostingKind::OrderPayment), stand}},
         {"Remark"}}};
    if (remindedPerson > 0) places.append({"BC_JN", {"ONum"}, {"CID = ? AND ONum = ?", {remindedPerson, stand}}});
    return places;
}

// Goods handed over at once leave stock (from a stock-taking order).
void takeFromStock(Db& db, const Order& o) {
    if (!handedOver(o.state) || !o.takeStock) return;
    QList<LineStock> out;
    for (const OrderLine& line : o.lines) out.append({line.kind, line.itemId, line.warehouse, -qint64(line.count)});
    moveStocks(db, out);
}

// The lines in grid order, numbered from 1, issued when the goods were handed over.
void saveLines(Db& db, const QString& number, const Order& o, const Actor& actor) {
    const bool issued = handedOver(o.state);
    int n = 0;
    for (const OrderLine& line : o.lines) insertLine(db, number, ++n, line, issued, actor.workDate, false);
}

// The discount the goods were priced with, kept with the order so that an edit of its goods prices
// them the same way, whatever the member's discount is by then.
int postedDiscount(const Order& o) {
    return int(divideRounded(discountPercent(o).raw(), Money::Scale, Rounding::HalfUp));
}

void saveHeader(Db& db, const QString& number, const QString& temp, const Order& o, members::Points points,
                const Actor& actor, qint64& id) {
    const Money sum = total(o);
    db.insertLater(
        "INSERT INTO UOrder (theDate, myDate, theNum, TNum, CID, DDType, CNum, CType, DName, DSex, DPhone, "
        "SName, SSex, SPhone, SArea, SAdd, YYt, YWP, YDate, YTime, YLY, YYQ, MXh, MSdf, MQt, MZR, MHJ, MSJ, "
        "MYE, MJJ, theJF, theDX, theState, DDState, theHQ, theFP, theKC, theTZ, theJK, WName, MDName, UName, "
        "AName, PSName, InName, BType, Remark, theDel, DelDate, theZK) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        filled({actor.workDate, o.orderDate.isEmpty() ? actor.workDate : o.orderDate, number, temp,
         o.walkIn ? 0 : o.memberId, o.walkIn ? WalkInOrder : MemberOrder, o.walkIn ? QString() : o.cardNumber,
         o.walkIn ? QString() : o.memberType, o.DName, o.DSex, o.DPhone, o.SName, o.SSex, o.SPhone, o.SArea,
         o.SAdd, o.YYt, o.YWP, o.YDate, deliveryTime(o), o.YLY, o.YYQ, goodsAmount(o).toVariant(),
         amountOrZero(o.deliveryFee).toVariant(), amountOrZero(o.otherFee).toVariant(),
         amountOrZero(o.allowance).toVariant(), sum.toVariant(), storedReceived(o).toVariant(),
         storedOwed(o).toVariant(), costOfGoods(o).toVariant(), points.toVariant(), NumToChar(sum), o.state,
         o.gift ? GiftSettlement : NormalSettlement, yesNo(o.vaseBack), o.invoice ? "已开" : "未开",
         yesNo(o.takeStock), yesNo(o.notice), yesNo(o.payOnDelivery), o.warehouse, actor.storeName, o.orderTaker,
         o.florist, o.deliverer, actor.userName, o.BType, o.remark, No, QString(), postedDiscount(o)}),
        [&id](qint64 key) { id = key; });
}

// Each receipt with its own ledger row (card receipts were taken from the balance before).
void saveReceipts(Db& db, const QString& number, const QString& temp, const Order& o, const Actor& actor) {
    for (const Receipt& r : o.receipts) SaveUO_SK(db, number, r, temp, o.orderTaker, actor);
}

// The "mm-dd" reminder of the delivery day, a year on.
void remindNextYear(Db& db, qint64 cid, const QString& number, const Order& o) {
    const QDate day = QDate::fromString(o.YDate, "yyyy-MM-dd");
    if (!day.isValid()) return;
    const QString memo = o.SName + "(" + o.SSex + ")" + o.YYt + "(" + o.YWP + ")";
    members::addAnniversaryLater(db, cid, day.toString("MM-dd"), memo, number);
}

// The orderer's and recipient's rows (added when new) and the recipient's count.
void updateRecipient(Db& db, const Order& o, const PostingContext& ctx) {
    const Actor& actor = ctx.actor;
    members::addPersonIfNew(db, {o.DName, o.DSex, o.DPhone, {}, {}, {}}, members::OrdererKind, actor, ctx.terms);
    members::addPersonIfNew(db, {o.SName, o.SSex, o.SPhone, o.SArea, o.SAdd, {}}, members::RecipientKind, actor,
                            ctx.terms);
    members::SDhr_Up(db, o.SName, o.SPhone, total(o), members::RecipientKind, actor.workDate);
}

// The member's consumption, points and type, or a walk-in orderer's count. Returns the person the
// next year's reminder belongs to (0: none).
qint64 updateOrderer(Db& db, const Order& o, members::Points points, const PostingContext& ctx) {
    const Actor& actor = ctx.actor;
    const Money sum = total(o);
    if (!o.walkIn) {
        members::HY_Up(db, o.memberId, sum, points, actor.workDate);
        if (ctx.autoUpgrade) members::upgradeLater(db, o.memberId);
        return o.memberId;
    }
    const QString name = o.DName.trimmed(), phone = o.DPhone.trimmed();
    if (name.isEmpty() || phone.isEmpty()) return 0;
    SqlFragment same{"SELECT CID FROM BCustom WHERE theDel = '否' AND theType = ? AND CName = ? AND ",
                     {members::OrdererKind, name}};
    same += samePhone(phone);
    const QStringList orderer = db.column(same.sql, same.values);
    if (orderer.size() != 1) return 0;
    members::SDhr_Up(db, name, phone, sum, members::OrdererKind, actor.workDate);
    return orderer.first().toLongLong();
}

// The save, in two halves. What needs no order number comes first: stock, the recipient, card
// payments and the member (or orderer), then the rows that carry the numbers. The day's number
// counters are drawn with the commit (on PostgreSQL in its own round trip), so that another
// workstation saving at the same moment waits only for that commit. Every order action takes shared rows in this
// order (stock, recipient, member, orderer), so two of them never wait on each other in a circle.
PostResult postOnce(Db& db, const Order& o, const PostingContext& ctx, qint64& id, QString& drawnNumber) {
    const Actor& actor = ctx.actor;
    // The screen's checks once more: post() never saves what the screen would refuse.
    if (Problem p = checkForPayment(o); p || (p = checkPayment(o, PaymentOrigin::Entry))) throw Refused{p};
    checkTypedNumber(db, o);
    members::lockPersonSave(db, o.DName, o.DPhone, members::OrdererKind);
    members::lockPersonSave(db, o.SName, o.SPhone, members::RecipientKind);
    takeFromStock(db, o);
    updateRecipient(db, o, ctx);
    for (const Receipt& r : o.receipts) takeCardPayment(db, r, o.walkIn ? 0 : o.memberId);
    const members::Points points = orderPoints(o, ctx.pointsMultiplier);
    if (!o.walkIn && points.isZero() && !total(o).isZero() &&
        members::Points::parse(o.pointsRatio).value_or(members::Points()) <= members::Points())
        logLine(QString("会员 %1 的积分比例为“%2”，这张订单不计积分").arg(o.memberId).arg(o.pointsRatio));
    const qint64 remindedPerson = updateOrderer(db, o, points, ctx);

    const QString stand = numbering::placeholder();
    const QString temp = temporaryNumber(db, actor, o.autoNumber ? stand : o.number.trimmed());
    const bool reminded = o.nextYearReminder && remindedPerson > 0;
    const QString number =
        o.autoNumber ? numbering::NewDDNumAtCommit(db, workDay(actor), orderNumberPlaces(stand, reminded ? remindedPerson : 0),
                                                   [&drawnNumber](const QString& n) { drawnNumber = n; }, stand)
                     : o.number.trimmed();
    saveLines(db, number, o, actor);
    mySaveDD_HC(db, number);
    saveHeader(db, number, temp, o, points, actor, id);  // the key is known once its answer is in
    saveReceipts(db, number, temp, o, actor);
    if (reminded) remindNextYear(db, remindedPerson, number, o);
    return {number, 0, {}};
}

}  // namespace

PostResult post(Db& db, const Order& order, const PostingContext& ctx) {
    try {
        qint64 id = 0;
        QString drawnNumber;
        PostResult result = inTransaction(db, [&] { return postOnce(db, order, ctx, id, drawnNumber); });
        result.orderId = id;
        if (order.autoNumber) result.number = drawnNumber;
        return result;
    } catch (const Refused& r) {
        return {{}, 0, r.problem};
    }
}

void SaveUO_SK(Db& db, const QString& number, const Receipt& receipt, const QString& tempNumber,
               const QString& payee, const Actor& actor) {
    db.write("INSERT INTO UO_SK (theNum, theType, theMoney, Remark, theDate, UName, TNum, theMD) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             filled({number, receipt.method, receipt.amount.toVariant(), receipt.remark, actor.workDate,
                     actor.userName, tempNumber, actor.storeName}));
    funds::postForLastReceipt(db, actor,
                              {funds::PostingKind::OrderPayment, receipt.amount, receipt.method, number, payee, {}, 0},
                              "UO_SK");
}

void deleteReceipt(Db& db, qint64 receiptId, qint64 memberId) {
    const QVariantList r = db.firstRow("SELECT theType, theMoney FROM UO_SK WHERE ID = ?", {receiptId});
    if (r.isEmpty()) return;
    deleteReceipt(db, {receiptId, r[0].toString(), Money::fromVariant(r[1])}, memberId);
}

void deleteReceipt(Db& db, const StoredReceipt& receipt, qint64 memberId) {
    if (receipt.method == members::CardMethod && memberId > 0) members::refundCardPayment(db, memberId, receipt.amount);
    funds::deleteReceiptRow(db, receipt.id);
    db.write("DELETE FROM UO_SK WHERE ID = ?", {receipt.id});
}

void mySaveDD_HC(Db& db, const QString& number) {
    db.write("DELETE FROM UO_HC WHERE theNum = ?", {number});
    db.write("INSERT INTO UO_HC (theNum, HCID, theCount) "
             "SELECT theNum, theID, theCount FROM UO_Bill WHERE theNum = ? AND theType = ? ORDER BY myBH",
             {number, MaterialLine});
    db.write("INSERT INTO UO_HC (theNum, HCID, theCount) "
             "SELECT b.theNum, s.HCID, b.theCount * s.HCCount FROM UO_Bill b JOIN SPList s ON s.theNum = b.SNum "
             "WHERE b.theNum = ? AND b.theType = ? ORDER BY b.myBH, s.theBH, s.ID",
             {number, ArrangementLine});
}

QStringList writeOrderFiles(const QString& homeDir, const QString& number, const Order& order) {
    QStringList missing;
    if (!order.pictureFile.isEmpty()) {
        const QString error = pictures::uploadPicture(homeDir, pictures::kOrderPrefix, number, order.pictureFile);
        if (!error.isEmpty()) missing << "订单图片没有保存：" + error;
    }
    // A message written with "更多留言" is the card's real text: keep it, under the saved number
    // (the save may have drawn a newer number than the one shown). Otherwise the message box
    // becomes the document, replacing any earlier one.
    const QString document = messageDocumentPath(homeDir, number);
    const QString written = messageDocumentPath(homeDir, order.number.trimmed());
    if (order.messageWritten && QFile::exists(written)) {
        if (written != document) {
            QFile::remove(document);
            if (!QFile::rename(written, document)) missing << "留言文件没有改名为新的订单编号：" + written;
        }
    } else if (const QString error = saveMessageText(homeDir, number, order.YLY); !error.isEmpty()) {
        missing << "留言文件没有保存：" + error;
    }
    return missing;
}

void discardUnsavedMessage(Db& db, const QString& homeDir, const QString& shownNumber) {
    const QString number = shownNumber.trimmed();
    const QString path = messageDocumentPath(homeDir, number);
    if (path.isEmpty() || db.rowCount("SELECT 1 FROM UOrder WHERE theNum = ?", {number}) > 0) return;
    QFile::remove(path);
}

}  // namespace fv::orders
