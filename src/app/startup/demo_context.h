// What the parts of the demo shop (demo_shop.cpp and the demo_*.cpp beside it) share: the stores,
// staff and names, the generator and the rows made so far, and one function per area. Each area
// writes through the services of its screens.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"

namespace fv::demo {

inline const QString MainStore = QStringLiteral("总店");
inline const QString Branch = QStringLiteral("东城分店");
inline const QString MainWarehouse = QStringLiteral("总店仓库");
inline const QString BranchWarehouse = QStringLiteral("东城分店仓库");
inline const QString Admin = QStringLiteral("系统管理员");

// The staff of each store: order takers, florists and delivery people in one list.
inline const QStringList MainStaff = {"小王", "小李", "小赵", "小陈"};
inline const QStringList BranchStaff = {"小刘", "小周", "小吴"};

inline const char* const Surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                       "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
inline const char* const GivenNames[] = {"丽", "静", "敏", "伟", "芳", "娜", "秀英", "强", "磊", "洋", "艳", "勇", "军",
                                         "杰", "娟", "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "婷", "晨", "雪"};
inline const char* const Streets[] = {"花园路", "人民路", "解放路", "中山路", "建设路", "和平街", "新华街", "文化路"};

// A service's refusal is a fault of the demo itself: it stops with the service's message.
inline void require(const QString& what, const Problem& p) {
    if (p) throw DbError(QString("演示数据：%1 被拒绝：%2").arg(what, p.message));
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

void makeStoresAndStaff(Demo& d);
void makeCatalogue(Demo& d);
void makePartners(Demo& d);
void makeMembers(Demo& d);
void makeStockDocuments(Demo& d);
void makeArrangementDocuments(Demo& d);
void makeProductions(Demo& d);
void makeOrders(Demo& d);
void makeExchanges(Demo& d);
void makeMessages(Demo& d);
void makeMoney(Demo& d);

}  // namespace fv::demo
