// The shop of the slow-link benchmarks: a server of their own behind a SlowLink, with a shop
// generated on it once per process. Sizes and port come from the command line:
//   --sizes=orders:persons:materials (10000:10000:1000)   --port=P (55998)
#pragma once

#include <vector>

#include "support/shop_actions.h"
#include "support/slow_link.h"

namespace fv::bench {

struct SlowShop {
    SlowLink link;
    ShopSizes sizes;
    OrderShop orders;  // read at delay 0
};
SlowShop& slowShop();

// "--name=value" from the command line as a number; `fallback` when it is not given.
int commandLineNumber(const QString& name, int fallback);

// A new connection through the link at its current delay, with a name of its own.
Db openThroughLink(const SlowLink& link);

// The median of the values (none: 0).
double median(std::vector<double> values);

}  // namespace fv::bench
