#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace velora {

// The Sign In tab: the e-mail form, the WhatsApp code sign-in or the forgotten-password page,
// one at a time in a vertical scroll view. A view that is replaced is discarded with everything
// typed into it.
class SignInView : public QWidget {
    Q_OBJECT
public:
    enum class SubView { ForgetPassword, Email, WhatsApp };

    explicit SignInView(QWidget* parent = nullptr);

    bool showWhatsApp() const { return m_showWhatsApp; }
    bool showForgetPassword() const { return m_showForgetPassword; }
    SubView currentSubView() const { return m_subView; }
    QWidget* currentView() const { return m_view; }

    // Which view the two flags call for.
    static SubView subViewFor(bool showWhatsApp, bool showForgetPassword);

private:
    // Applies a change of the flags and rebuilds the tab at once.
    void setFlags(bool showWhatsApp, bool showForgetPassword);
    void _buildCurrentView();

    bool m_showWhatsApp = false;
    bool m_showForgetPassword = false;
    SubView m_subView = SubView::Email;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_view;
};

} // namespace velora
