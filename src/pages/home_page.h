#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

#include "pages/text_controller.h"

class QKeyEvent;

// The main screen's state: everything the user sees or changes. HomePage.qml
// makes one and draws itself from these properties; a property write is the
// screen's set-state step.
class HomePageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(TextController *textController READ textController CONSTANT)
    Q_PROPERTY(double typingSpeed READ typingSpeed WRITE setTypingSpeed NOTIFY typingSpeedChanged)
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY isTypingChanged)
    Q_PROPERTY(bool stopRequested READ stopRequested NOTIFY stopRequestedChanged)
    Q_PROPERTY(FocusNode *focusNode READ focusNode CONSTANT)
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies CONSTANT)
    Q_PROPERTY(bool isBold READ isBold WRITE setIsBold NOTIFY isBoldChanged)
    Q_PROPERTY(bool isItalic READ isItalic WRITE setIsItalic NOTIFY isItalicChanged)
    Q_PROPERTY(bool isUnderline READ isUnderline WRITE setIsUnderline NOTIFY isUnderlineChanged)
    Q_PROPERTY(TextAlign textAlign READ textAlign WRITE setTextAlign NOTIFY textAlignChanged)

public:
    // Values match Qt::Alignment so the editor can bind to them directly.
    enum TextAlign { AlignLeft = Qt::AlignLeft, AlignCenter = Qt::AlignHCenter, AlignRight = Qt::AlignRight };
    Q_ENUM(TextAlign)

    explicit HomePageState(QObject *parent = nullptr);
    ~HomePageState() override;

    TextController *textController() const { return m_textController; }
    double typingSpeed() const { return m_typingSpeed; }
    void setTypingSpeed(double speed);
    bool isTyping() const { return m_isTyping; }
    bool stopRequested() const { return m_stopRequested; }
    FocusNode *focusNode() const { return m_focusNode; }
    bool isDarkMode() const { return m_isDarkMode; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family);
    QStringList fontFamilies() const { return m_fontFamilies; }
    bool isBold() const { return m_isBold; }
    void setIsBold(bool on);
    bool isItalic() const { return m_isItalic; }
    void setIsItalic(bool on);
    bool isUnderline() const { return m_isUnderline; }
    void setIsUnderline(bool on);
    TextAlign textAlign() const { return m_textAlign; }
    void setTextAlign(TextAlign align);

    // True from initialisation until tear-down.
    bool isMounted() const { return m_mounted; }

    // The editor variant of the normalisation; never fails.
    Q_INVOKABLE QString _cleanLocalText(const QString &text) const;
    Q_INVOKABLE void _toggleThemeMode();
    // The "Clean Text Formatting" button.
    Q_INVOKABLE void cleanTextFormatting();
    // The toolbar's Clear: empties the editor as one undo step.
    Q_INVOKABLE void _clearText();

    // --- Document import ---
    // The Open button: starts an import and does not wait for it.
    Q_INVOKABLE void _pickDocx();
    // The import itself: the dialog, the converter, the editor replacement.
    QCoro::Task<> importDocx();
    // Tests stand in for the open-file dialog; an empty function restores it.
    using DocxDialog = std::function<std::optional<QString>()>;
    static void setDocxDialogForTesting(DocxDialog dialog);

    // --- Typing run ---
    // The Start Typing button: starts _startTyping and does not wait for it.
    Q_INVOKABLE void startTyping();
    // One run: the dialog, the countdown, the engine.
    QCoro::Task<> _startTyping();
    // The Stop button and the dialog's "Cancel".
    Q_INVOKABLE void _stopTyping();
    // The view reports that the "Prepare for Typing" dialog has closed.
    Q_INVOKABLE void prepareDialogClosed();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void typingSpeedChanged();
    void isTypingChanged();
    void stopRequestedChanged();
    void isDarkModeChanged();
    void fontSizeChanged();
    void fontFamilyChanged();
    void isBoldChanged();
    void isItalicChanged();
    void isUnderlineChanged();
    void textAlignChanged();
    // A transient notice for the screen to show for one second.
    void noticeRequested(const QString &text);
    // Asks the view to open the "Prepare for Typing" dialog.
    void prepareDialogRequested();
    // The dialog has closed; a run waits for this.
    void prepareDialogFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onFocusChange();
    void _handleKeyEvent(const QKeyEvent *event);
    void normalizeEditor();
    void normalizeAfterUserGrowth();
    void tearDown();
    void setIsTyping(bool on);
    void setStopRequested(bool on);

    TextController *m_textController;
    double m_typingSpeed = 1.0;
    bool m_isTyping = false;
    bool m_stopRequested = false;
    FocusNode *m_focusNode;
    bool m_isDarkMode = false;
    double m_fontSize = 14.0;
    QString m_fontFamily = QStringLiteral("Arial");
    const QStringList m_fontFamilies;
    bool m_isBold = false;
    bool m_isItalic = false;
    bool m_isUnderline = false;
    TextAlign m_textAlign = AlignLeft;

    bool m_mounted = false;
    bool m_keyHandlerRegistered = false;
};
