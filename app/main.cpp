#include "app/Programmer.h"
#include "ui/Form1.h"

#include <QApplication>

#if defined(PAGER_LINK_KIND_LPT)
constexpr pager::LinkKind kLinkKind = pager::LinkKind::Lpt;
#else
constexpr pager::LinkKind kLinkKind = pager::LinkKind::Usb;
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pager::Programmer programmer(kLinkKind);
    QObject::connect(&programmer.window(), &pager::Form1::programEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    programmer.start();
    return app.exec();
}
