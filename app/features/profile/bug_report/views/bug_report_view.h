/*
 * Declares the bug-report account page: it keeps the signed-in user passed at construction, a
 * multi-line report field and a send button, with every text it shows held as a constant. The send
 * coroutine and setSending are its only private behaviour. The sending flag, readable through
 * isSending, records whether a report is on its way.
 */
#pragma once

#include "data/models/user_model.h"
#include "features/profile/account_pages/account_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace velora {

class PrimaryButton;
class ReportTextArea;
class UserProvider;

// "Laporkan Masalah": the signed-in user writes a bug report and sends it.
class BugReportView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Laporkan Masalah");
    static inline const QString kIntro =
        QStringLiteral("Laporkan permasalahan Bug yang kamu temukan disini");
    static inline const QString kHint = QStringLiteral("Tulis laporan bug...");
    static inline const QString kSendLabel = QStringLiteral("Kirim Laporan");
    static inline const QString kSendingLabel = QStringLiteral("Mengirim...");
    static inline const QString kEmptyText = QStringLiteral("Laporan tidak boleh kosong");
    static inline const QString kSentText = QStringLiteral("Laporan bug berhasil dikirim!");
    static inline const QString kFailurePrefix = QStringLiteral("Gagal mengirim bug report: ");

    // Takes the user by value and moves it into m_user, so the page holds its own copy for as long
    // as it lives.
    explicit BugReportView(UserModel user, QWidget* parent = nullptr);

    const UserModel& user() const { return m_user; }
    ReportTextArea* reportField() const { return m_report; }
    PrimaryButton* sendButton() const { return m_send; }
    bool isSending() const { return m_isSending; }

private:
    QCoro::Task<void> _sendReport();
    // While a report is on its way the button says so and takes no press.
    void setSending(bool sending);

    UserModel m_user;
    // Both child widgets start null and are reached from outside through reportField and
    // sendButton.
    ReportTextArea* m_report = nullptr;
    PrimaryButton* m_send = nullptr;
    // Starts false, so a new page is never in the sending state.
    bool m_isSending = false;
};

} // namespace velora
