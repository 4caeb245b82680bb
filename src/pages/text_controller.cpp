#include "pages/text_controller.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

TextController::TextController(QObject *parent)
    : QObject(parent), m_ownDocument(new QTextDocument(this))
{
    useDocument(m_ownDocument);
}

void TextController::attachDocument(QQuickTextDocument *document)
{
    if (!document || !document->textDocument())
        return;
    QTextDocument *doc = document->textDocument();
    if (doc == m_document)
        return;
    const QString current = text();
    useDocument(doc);
    setLineHeight(doc);
    if (!current.isEmpty())
        setText(current);
}

// Lines 1.5 times the font size. TextEdit has no property for it, so it goes
// on the blocks; new blocks inherit the format of the one they split from.
void TextController::setLineHeight(QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false); // not a user-visible edit
    QTextBlockFormat format;
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    document->setUndoRedoEnabled(undo);
}

void TextController::useDocument(QTextDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_lastLength = document->characterCount();
    connect(document, &QTextDocument::contentsChanged, this, &TextController::onContentsChanged);
    // A new edit adds an undo step before its change is announced; undo and
    // redo add none, so what they bring back is not taken for a paste.
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { m_undoStepAdded = true; });
}

QString TextController::text() const
{
    if (!m_document)
        return QString();
    // toPlainText() would turn no-break spaces into spaces before the
    // normalisation sees them; only block breaks need translating.
    QString raw = m_document->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

bool TextController::isEmpty() const
{
    return !m_document || m_document->isEmpty();
}

void TextController::replaceAll(const QString &newText)
{
    if (!m_document)
        return;
    m_programEdit = true;
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(newText);
    cursor.endEditBlock();
    m_programEdit = false;
}

void TextController::setValue(const QString &newText, int start, int end)
{
    if (newText != text())
        replaceAll(newText);
    reportSelection(start, end);
    emit selectionRequested(start, end);
}

void TextController::setText(const QString &newText)
{
    if (newText != text())
        replaceAll(newText);
}

void TextController::clear()
{
    setValue(QString(), 0, 0);
}

void TextController::reportSelection(int start, int end)
{
    if (start == m_selStart && end == m_selEnd)
        return;
    m_selStart = start;
    m_selEnd = end;
    emit selectionChanged();
}

void TextController::onContentsChanged()
{
    const int length = m_document->characterCount();
    const bool grew = length - m_lastLength > 10;
    const bool newEdit = m_undoStepAdded;
    m_lastLength = length;
    m_undoStepAdded = false;
    emit textChanged();
    if (grew && newEdit && !m_programEdit)
        emit grewByUserEdit();
}
