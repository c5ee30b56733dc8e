// trelscan: one check run, started by vantrel in its working folder.
#include "checkrun/Utrelscan.h"

#include "platform/application.h"

int main(int argc, char** argv)
{
    platform::app::initialize(argc, argv, "trelscan");
    platform::app::createForm<TchkForm>();
    return platform::app::run();
}
