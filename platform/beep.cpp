/*
 * Each beep goes to the handler that tests set, or to Qt's bell while none is set.
 */
#include "platform/beep.h"

#include <QApplication>

namespace platform {

namespace {

std::function<void(unsigned)>& handler()
{
    static std::function<void(unsigned)> h;
    return h;
}

} // namespace

void messageBeep(unsigned type)
{
    const auto& h = handler();
    if (h)
        h(type);
    else
        QApplication::beep();
}

void setBeepHandler(std::function<void(unsigned)> h)
{
    handler() = std::move(h);
}

} // namespace platform
