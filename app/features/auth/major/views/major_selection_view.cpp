/*
 * Builds the major-choice page and runs its save. The dropdown's majorSelected signal fills
 * m_selectedMajorId. The save button calls _submitMajor through fireAndForget, and setSaving swaps
 * its label and handler so that only one save runs at a time. _submitMajor sends the user update,
 * then loads books and exams, then replaces the whole navigation stack with the main route. Any
 * failure is logged, shown in a snack bar and sends focus back to the combo box. After each await
 * the coroutine checks a QPointer to the page and isMounted, so it never touches a page that has
 * been removed.
 */
#include "features/auth/major/views/major_selection_view.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/back_title_column.h"
#include "features/auth/widgets/major_dropdown.h"
#include "features/auth/widgets/major_dropdown_feed.h"
#include "features/auth/widgets/platform_back_action.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/themed_label.h"

#include <QComboBox>
#include <QDebug>
#include <QVBoxLayout>
#include <limits>

namespace velora {

MajorSelectionView::MajorSelectionView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("majorSelection"));
    setAccessibleName(kTitle);
    // Outside an AppScope m_auth stays null. goBack then does nothing, and _submitMajor stops at
    // its provider check.
    if (AppScope::of(this)) {
        m_auth = &AppScope::read<AuthProvider>(this);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new BackTitleColumn(kTitle, kLine, this);
    outer->addWidget(page);
    m_back = page->backButton();
    m_title = page->titleLabel();
    m_title->setObjectName(QStringLiteral("majorTitle"));

    m_dropdown = MajorDropdownFeed::makeDropdown(m_auth);
    connect(m_dropdown, &MajorDropdown::majorSelected, this,
            [this](const QString& majorId) { m_selectedMajorId = majorId; });
    page->addBody(m_dropdown);
    m_save = new PrimaryButton(kSaveLabel, {}, std::numeric_limits<qreal>::infinity(), 8);
    page->addBody(m_save);

    connect(m_back, &QToolButton::clicked, this, &MajorSelectionView::goBack);
    // The platform back action may fire after the page is deleted, so the lambda captures a
    // guarded pointer instead of this.
    QPointer<MajorSelectionView> self(this);
    installPlatformBackAction(this, [self]() {
        if (self) {
            self->goBack();
        }
    });
    // This call installs the first press handler. Without it the save button would do nothing.
    setSaving(false);
}

bool MajorSelectionView::isMounted() const {
    // True only while a navigator exists and still holds this page. The coroutine relies on this
    // after its awaits.
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void MajorSelectionView::setSaving(bool saving) {
    m_isSaving = saving;
    if (saving) {
        m_save->setText(kSavingLabel);
        // An empty handler makes presses during a save do nothing, so a second submit cannot
        // start.
        m_save->setOnPressed({});
    } else {
        m_save->setText(kSaveLabel);
        m_save->setOnPressed([this]() { fireAndForget(_submitMajor()); });
    }
    m_save->updateGeometry();
}

void MajorSelectionView::goBack() {
    // The authentication page then shows its tabs and this page goes.
    if (m_auth) {
        m_auth->navigateToSignInScreen();
    }
}

QCoro::Task<void> MajorSelectionView::_submitMajor() {
    // A failed validation returns before setSaving(true), so the button keeps its save label and
    // handler.
    if (!m_dropdown->validate()) {
        co_return;
    }
    setSaving(true);
    QPointer<MajorSelectionView> self(this);
    QPointer<AuthProvider> auth = m_auth;
    // A missing provider, user or chosen major restores the button and ends the task without a
    // request.
    if (!auth || !auth->user() || !m_selectedMajorId) {
        setSaving(false);
        co_return;
    }
    QPointer<BookProvider> books = &AppScope::read<BookProvider>(this);
    QPointer<ExamProvider> exams = &AppScope::read<ExamProvider>(this);
    // The request fields and the uuid are copied out before the first co_await. The user object is
    // not read again after the await.
    const UserModel& user = *auth->user();
    UserRequestModel request;
    request.roleId = user.roleId;
    request.majorId = *m_selectedMajorId;
    // Converts the bool to the text form of the request, for example true to "1" and false to "0".
    request.verifiedStatus = user.verifiedStatus ? QStringLiteral("1") : QStringLiteral("0");
    const QString userUuid = user.userUuid;

    std::optional<QString> failure;
    try {
        co_await auth->updateUser(request, userUuid);
        // Both loads run at the same time; each keeps its own failure for its own pages.
        if (books && exams) {
            QCoro::Task<void> bookLoad = books->fetchBooks();
            QCoro::Task<void> examLoad = exams->fetchAllExams();
            co_await std::move(bookLoad);
            co_await std::move(examLoad);
        }
        // Usually the authentication page has already replaced this page by then.
        if (self && self->isMounted()) {
            // Removing every earlier route means the back action cannot return to this page.
            Navigator::of(self)->pushNamedAndRemoveAll(AppRoutes::main);
        }
    } catch (const std::exception& error) {
        // Only std::exception is caught here. Its text is joined after kFailurePrefix to form a
        // single sentence.
        failure = ReplyTexts::failureSentenceAfter(kFailurePrefix, error);
    }
    if (failure) {
        // The warning is logged even when the page is no longer mounted. Only the snack bar needs
        // the page.
        qCWarning(lcUser).noquote() << QStringLiteral("Gagal memperbarui jurusan:") << *failure;
        if (self && self->isMounted()) {
            showSnackBar(self, *failure, authErrorColor());
        }
    }
    // Runs after success as well, so a page that is still mounted gets its save button back. Focus
    // returns to the combo box only on failure.
    if (self && self->isMounted()) {
        self->setSaving(false);
        if (failure) {
            returnFocusAfterRefusal(self->m_dropdown->comboBox());
        }
    }
}

} // namespace velora
