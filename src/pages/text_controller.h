#pragma once

#include <QObject>
#include <QPointer>

#include <climits>
#include <QtQml/qqmlregistration.h>

#include <QQuickTextDocument>
class QTextDocument;

// The editor's value: its text and its selection. The text lives in the
// editor's own document once the view attaches it, so the editor's undo
// stack sees every replacement the program makes as one step.
class TextController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by HomePageState")
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)

public:
    explicit TextController(QObject *parent = nullptr);

    QString text() const;
    bool isEmpty() const;
    int selectionStart() const { return m_selStart; }
    int selectionEnd() const { return m_selEnd; }

    // Replaces text and selection as one undo step. Leaves the document
    // alone when the text is already the same, so no empty undo step appears.
    void setValue(const QString &text, int selectionStart, int selectionEnd);
    // Replaces the text only; the selection is left to the editor.
    void setText(const QString &text);
    // Empty text, caret at the start; one undo step.
    void clear();

    // The view hands over the editor's document and reports the selection.
    Q_INVOKABLE void attachDocument(QQuickTextDocument *document);
    Q_INVOKABLE void reportSelection(int start, int end);

signals:
    // The view applies this to the editor: caret or selection, and drops any
    // pending input-method composition.
    void selectionRequested(int start, int end);
    // The user's own edit made the text more than 10 units longer at once.
    void grewByUserEdit();
    void textChanged();
    void selectionChanged();

private:
    void useDocument(QTextDocument *document);
    static void setLineHeight(QTextDocument *document);
    void extendLineHeight(int from, int to);
    void scheduleSettle();
    void settle();
    void replaceAll(const QString &text);
    void onContentsChanged();

    QTextDocument *m_ownDocument;
    QPointer<QTextDocument> m_document;
    QPointer<QTextDocument> m_attachedDocument; // the editor's, once the view hands it over
    int m_selStart = 0;
    int m_selEnd = 0;
    int m_lastLength = 0;
    bool m_programEdit = false;
    bool m_undoStepAdded = false;
    // What a user's edit left to do right after it (see settle()).
    bool m_settleScheduled = false;
    bool m_grewByUser = false;
    int m_dirtyFrom = INT_MAX;
    int m_dirtyTo = -1;
};

// Tells whether the editor has the keyboard focus; the view reports it.
class FocusNode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by HomePageState")
    Q_PROPERTY(bool hasFocus READ hasFocus WRITE setHasFocus NOTIFY hasFocusChanged)

public:
    using QObject::QObject;
    bool hasFocus() const { return m_hasFocus; }
    void setHasFocus(bool hasFocus)
    {
        if (m_hasFocus == hasFocus)
            return;
        m_hasFocus = hasFocus;
        emit hasFocusChanged();
    }

signals:
    void hasFocusChanged();

private:
    bool m_hasFocus = false;
};
