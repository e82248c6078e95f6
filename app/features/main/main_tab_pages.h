#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace velora {

// One tab of the main shell: its label and icon in the bottom bar and how its page is made.
struct MainTabPage {
    QString label;
    QString iconAsset;
    std::function<QWidget*()> build;
};

// The four tabs in their fixed order: home, activity, contributors, profile.
QList<MainTabPage> mainTabPages();

} // namespace velora
