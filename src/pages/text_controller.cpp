#include "pages/text_controller.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <utility>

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
    m_attachedDocument = doc;
    setLineHeight(doc);
    if (!current.isEmpty())
        setText(current);
}

namespace {

QTextBlockFormat lineHeightFormat()
{
    QTextBlockFormat format;
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    return format;
}

bool hasLineHeight(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() == 150;
}

} // namespace

// Lines 1.5 times the font size. TextEdit has no property for it, so it goes
// on the blocks; typed line breaks inherit it from the block they split.
void TextController::setLineHeight(QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false); // not a user-visible edit
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(lineHeightFormat());
    document->setUndoRedoEnabled(undo);
}

// Pasted paragraphs arrive with a plain block format of their own; give them
// the line height as part of the same undo step as the paste.
void TextController::extendLineHeight(int from, int to)
{
    if (!m_document || m_document != m_attachedDocument)
        return;
    to = std::min(to, m_document->characterCount() - 1);
    bool missing = false;
    for (QTextBlock b = m_document->findBlock(from); b.isValid() && b.position() <= to && !missing; b = b.next())
        missing = !hasLineHeight(b);
    if (!missing)
        return;
    m_programEdit = true;
    QTextCursor cursor(m_document);
    cursor.setPosition(std::clamp(from, 0, to));
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.joinPreviousEditBlock();
    cursor.mergeBlockFormat(lineHeightFormat());
    cursor.endEditBlock();
    m_programEdit = false;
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
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (m_programEdit || added < 2)
            return;
        m_dirtyFrom = std::min(m_dirtyFrom, from);
        m_dirtyTo = std::max(m_dirtyTo, from + added - 1);
        scheduleSettle();
    });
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
    // The new blocks take the first one's format, which a paste into an
    // empty editor may have replaced.
    if (!hasLineHeight(m_document->firstBlock()) && m_document == m_attachedDocument) {
        cursor.select(QTextCursor::Document);
        cursor.mergeBlockFormat(lineHeightFormat());
    }
    cursor.endEditBlock();
    m_programEdit = false;
    // Whatever a user's edit left unformatted is gone.
    m_dirtyFrom = INT_MAX;
    m_dirtyTo = -1;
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
    if (grew && newEdit && !m_programEdit) {
        m_grewByUser = true;
        scheduleSettle();
    }
}

// Right after a user's edit, once the editor has finished with it: first
// the cleaning that a long paste asks for, then the line height of pasted
// paragraphs, so a cleaned text (already formatted) is not laid out twice.
void TextController::scheduleSettle()
{
    if (m_settleScheduled)
        return;
    m_settleScheduled = true;
    QMetaObject::invokeMethod(this, &TextController::settle, Qt::QueuedConnection);
}

void TextController::settle()
{
    m_settleScheduled = false;
    if (std::exchange(m_grewByUser, false))
        emit grewByUserEdit();
    const int from = std::exchange(m_dirtyFrom, INT_MAX);
    const int to = std::exchange(m_dirtyTo, -1);
    if (from <= to)
        extendLineHeight(from, to);
}
