#include "ui/Captions.h"

namespace pager {

namespace {
constexpr qsizetype kModelPartLength = 6;
} // namespace

QString mainWindowCaption(LinkKind kind)
{
    return QString(kind == LinkKind::Usb ? "Zelk Ombrix USB " : "Zelk Ombrix ") + kModelAndVersion;
}

QString aboutTitle(LinkKind kind)
{
    return QString(kModelAndVersion).left(kModelPartLength)
        + (kind == LinkKind::Usb ? "(USB) Pager Programmer" : " Pager Programmer");
}

} // namespace pager
