/*
 * Turns a save refused as stale into a Problem: the refusal, then one "caption：before → now" line
 * per caption whose text changed since the screen read it.
 */
#include "data/stale_edit.h"

namespace fv {

namespace {

// Empty text shows as a fixed placeholder.
QString shown(const QString& text) { return text.isEmpty() ? QStringLiteral("（空）") : text; }

}  // namespace

Problem staleEdit(const QString& refusal, const ShownFacts& read, const ShownFacts& now) {
    QString message = refusal;
    for (const ShownFact& before : read)
        for (const ShownFact& after : now)
            if (after.caption == before.caption && after.text != before.text)
                message += "\n" + before.caption + "：" + shown(before.text) + " → " + shown(after.text);
    return {message, {}};
}

}  // namespace fv
