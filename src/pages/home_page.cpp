#include "pages/home_page.h"

#include "platform/appearance.h"
#include "services/text_normalization.h"
#include "services/text_processing_service.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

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
// the middle mouse button) are cleaned too, right after the change.
void HomePageState::normalizeAfterUserGrowth()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_mounted)
                return;
            const QString current = m_textController->text();
            const QString cleaned = _cleanLocalText(current);
            if (cleaned != current)
                m_textController->setValue(cleaned, int(cleaned.size()), int(cleaned.size()));
        },
        Qt::QueuedConnection);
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

#undef TAVRIK_SETTER
