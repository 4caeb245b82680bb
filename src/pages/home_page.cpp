#include "pages/home_page.h"

#include "platform/appearance.h"
#include "platform/file_dialog.h"
#include "services/docx_extractor.h"
#include "services/text_normalization.h"
#include "services/text_processing_service.h"
#include "services/win32_typing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

HomePageState::HomePageState(QObject *parent)
    : QObject(parent),
      m_textController(new TextController(this)),
      m_focusNode(new FocusNode(this)),
      m_fontFamilies({ QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                       QStringLiteral("Calibri"), QStringLiteral("Verdana"),
                       QStringLiteral("Georgia"), QStringLiteral("Courier New") })
{
}

HomePageState::~HomePageState()
{
    tearDown();
}

void HomePageState::componentComplete()
{
    m_isDarkMode = PlatformAppearance::instance()->isDark();
    emit isDarkModeChanged(); // bindings were made before initialisation
    connect(m_focusNode, &FocusNode::hasFocusChanged, this, &HomePageState::_onFocusChange);
    connect(m_textController, &TextController::grewByUserEdit, this,
            &HomePageState::normalizeAfterUserGrowth);
    m_mounted = true;
    TextProcessingService::_instance().startServices();
}

void HomePageState::tearDown()
{
    if (!m_mounted)
        return;
    m_mounted = false;
    disconnect(m_focusNode, nullptr, this, nullptr);
    if (m_keyHandlerRegistered) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_keyHandlerRegistered = false;
    }
    disconnect(m_textController, nullptr, this, nullptr);
    delete m_textController;
    m_textController = nullptr;
    delete m_focusNode;
    m_focusNode = nullptr;
    TextProcessingService::_instance().stopServices();
}

// --- Ctrl+V --------------------------------------------------------------

void HomePageState::_onFocusChange()
{
    auto *app = QCoreApplication::instance();
    if (m_focusNode->hasFocus() && !m_keyHandlerRegistered) {
        app->installEventFilter(this);
        m_keyHandlerRegistered = true;
    } else if (!m_focusNode->hasFocus() && m_keyHandlerRegistered) {
        app->removeEventFilter(this);
        m_keyHandlerRegistered = false;
    }
}

bool HomePageState::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window first and then its items; the window's
    // copy is the raw event, seen once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        _handleKeyEvent(static_cast<QKeyEvent *>(event));
    return false; // the editor still performs its own paste
}

void HomePageState::_handleKeyEvent(const QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || event->key() != Qt::Key_V
        || !(event->modifiers() & Qt::ControlModifier))
        return;
    // Bound to this object: a normalisation due after tear-down never runs.
    QTimer::singleShot(100, this, [this] {
        if (m_mounted)
            normalizeEditor();
    });
}

void HomePageState::normalizeEditor()
{
    const QString current = m_textController->text();
    if (current.isEmpty())
        return;
    const QString cleaned = _cleanLocalText(current);
    m_textController->setValue(cleaned, int(cleaned.size()), int(cleaned.size()));
}

// Pastes that do not come through Ctrl+V (Shift+Insert, the context menu,
// the middle mouse button) are cleaned too; the controller reports them
// right after the change, once the editor has finished its own work.
void HomePageState::normalizeAfterUserGrowth()
{
    if (!m_mounted)
        return;
    const QString current = m_textController->text();
    const QString cleaned = _cleanLocalText(current);
    if (cleaned != current)
        m_textController->setValue(cleaned, int(cleaned.size()), int(cleaned.size()));
}

// --- Operations ------------------------------------------------------------

QString HomePageState::_cleanLocalText(const QString &text) const
{
    return tavrik::normalizeTextGuarded(text, tavrik::NormalizationVariant::Editor);
}

void HomePageState::_toggleThemeMode()
{
    m_isDarkMode = !m_isDarkMode;
    emit isDarkModeChanged();
}

void HomePageState::cleanTextFormatting()
{
    if (m_textController->isEmpty())
        return;
    normalizeEditor();
    emit noticeRequested(QStringLiteral("Text formatting cleaned"));
}

void HomePageState::_clearText()
{
    // No confirmation: Ctrl+Z brings the text back. The notice comes even
    // when there was nothing to clear.
    m_textController->clear();
    emit noticeRequested(QStringLiteral("Text cleared"));
}

// --- Document import -------------------------------------------------------

namespace {

HomePageState::DocxDialog &docxDialogOverride()
{
    static HomePageState::DocxDialog dialog;
    return dialog;
}

} // namespace

void HomePageState::setDocxDialogForTesting(DocxDialog dialog)
{
    docxDialogOverride() = std::move(dialog);
}

void HomePageState::_pickDocx()
{
    // Nobody waits for the import; it finishes on its own.
    importDocx();
}

QCoro::Task<> HomePageState::importDocx()
{
    // The screen may close while the dialog or the converter runs.
    QPointer<HomePageState> self(this);
    std::optional<QString> path;
    try {
        path = docxDialogOverride() ? docxDialogOverride()() : showDocxOpenDialog();
    } catch (const std::exception &e) {
        // A failing dialog ends the import and changes nothing.
        qWarning().noquote() << QStringLiteral("Open-file dialog failed: ") + QString::fromUtf8(e.what());
        co_return;
    }
    if (!path || !self || !self->isMounted())
        co_return;

    const QString text = co_await extractDocxWithPandoc(*path);
    if (!self || !self->isMounted())
        co_return;
    self->textController()->setText(text);
}

// --- Typing run ------------------------------------------------------------

void HomePageState::startTyping()
{
    // Nobody waits for the run; it ends on its own.
    _startTyping();
}

QCoro::Task<> HomePageState::_startTyping()
{
    if (m_isTyping || !m_mounted)
        co_return;
    const QString current = m_textController->text();
    if (current.isEmpty())
        co_return;
    // The run types this, whatever the editor holds later.
    const QString text = _cleanLocalText(current);
    setIsTyping(true);
    setStopRequested(false);
    m_textController->setText(text);

    // The screen may be torn down while the run waits.
    QPointer<HomePageState> self(this);
    const auto mounted = [&self] { return self && self->isMounted(); };
    const auto backToIdle = [&self] {
        self->setIsTyping(false);
        self->setStopRequested(false);
    };

    emit prepareDialogRequested();
    co_await qCoro(this, &HomePageState::prepareDialogFinished);
    if (!mounted())
        co_return;
    if (self->m_stopRequested) {
        backToIdle();
        co_return;
    }

    QTimer countdown;
    countdown.setTimerType(Qt::PreciseTimer);
    countdown.setSingleShot(true);
    countdown.start(4000);
    co_await countdown;
    if (!mounted())
        co_return;
    if (self->m_stopRequested) {
        backToIdle();
        co_return;
    }

    // No suspension between the test above and typeText clearing the
    // engine's cancel flag, so a stop is always seen by one of them.
    try {
        co_await Win32Typing::instance().typeText(text, self->m_typingSpeed);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Error during typing: Exception: ")
                + QString::fromUtf8(e.what());
    } catch (...) {
        qWarning("Error during typing: unknown error");
    }
    if (mounted())
        backToIdle();
}

void HomePageState::_stopTyping()
{
    if (!m_isTyping)
        return;
    setStopRequested(true);
    Win32Typing::instance().stop();
}

void HomePageState::prepareDialogClosed()
{
    // Queued: "Cancel" closes the dialog and then stops, in one handler; the
    // run must look at the flags only after that handler has returned.
    QMetaObject::invokeMethod(this, &HomePageState::prepareDialogFinished, Qt::QueuedConnection);
}

// --- Fields ----------------------------------------------------------------

#define TAVRIK_SETTER(Setter, Type, member, signal)                                                \
    void HomePageState::Setter(Type value)                                                          \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        emit signal();                                                                             \
    }

TAVRIK_SETTER(setTypingSpeed, double, m_typingSpeed, typingSpeedChanged)
TAVRIK_SETTER(setFontSize, double, m_fontSize, fontSizeChanged)
TAVRIK_SETTER(setFontFamily, const QString &, m_fontFamily, fontFamilyChanged)
TAVRIK_SETTER(setIsBold, bool, m_isBold, isBoldChanged)
TAVRIK_SETTER(setIsItalic, bool, m_isItalic, isItalicChanged)
TAVRIK_SETTER(setIsUnderline, bool, m_isUnderline, isUnderlineChanged)
TAVRIK_SETTER(setTextAlign, TextAlign, m_textAlign, textAlignChanged)
TAVRIK_SETTER(setIsTyping, bool, m_isTyping, isTypingChanged)
TAVRIK_SETTER(setStopRequested, bool, m_stopRequested, stopRequestedChanged)

#undef TAVRIK_SETTER
