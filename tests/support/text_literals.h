// Literals for text tests: UTF-16 source text and raw byte sequences.
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <iterator>

namespace fv::test {

inline QString text(const char16_t* s) { return QString::fromUtf16(s); }

inline QByteArray bytes(std::initializer_list<unsigned char> b) {
    return QByteArray(reinterpret_cast<const char*>(std::data(b)), qsizetype(b.size()));
}

}  // namespace fv::test
