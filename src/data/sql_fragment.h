// A piece of SQL with its own bound values: filters and conditions are built from these and
// joined, never by pasting values into the text.
#pragma once

#include <QString>
#include <QVariantList>

namespace fv {

struct SqlFragment {
    QString sql;          // with "?" placeholders
    QVariantList values;  // one per placeholder, in order

    bool isEmpty() const { return sql.isEmpty(); }
    // Appends another fragment (text and values) to this one.
    SqlFragment& operator+=(const SqlFragment& other) {
        sql += other.sql;
        values += other.values;
        return *this;
    }
};

}  // namespace fv
