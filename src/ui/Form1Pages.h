#pragma once

#include <initializer_list>

class QWidget;

namespace pager {

struct Form1Widgets;
class WidgetFactory;

// The contents of the three pages of the main window. Each fills the members
// of `w` that live on its page and appends the page's controls, in the
// window's control order, through `make`.
void buildCodeAndFeaturesPage(WidgetFactory& make, Form1Widgets& w, QWidget* page);
void buildAlertAndPhasePage(WidgetFactory& make, Form1Widgets& w, QWidget* page);
void buildMusicAndTonePage(WidgetFactory& make, Form1Widgets& w, QWidget* page);

// Chains the keyboard focus through `widgets` in the order given.
void chainTabOrder(std::initializer_list<QWidget*> widgets);

} // namespace pager
