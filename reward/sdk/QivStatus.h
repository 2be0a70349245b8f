// Status of the reward module within one run.
#pragma once

namespace QivNS {

enum class QivStatus { NOT_INIT = 0, INITING = 1, QIV_OPEN = 2, QIV_CLOSE = 3 };

}  // namespace QivNS
