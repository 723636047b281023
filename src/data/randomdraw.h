#pragma once

#include <QRandomGenerator>

namespace RandomDraw {

// A position among count candidates, or -1 when there are none: every draw goes through
// here, since QRandomGenerator::bounded(0) never returns for a 64-bit bound.
inline qint64 position(QRandomGenerator &random, qint64 count)
{
    return count > 0 ? qint64(random.bounded(quint64(count))) : -1;
}

} // namespace RandomDraw
