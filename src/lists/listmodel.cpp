#include "lists/listmodel.h"

#include <algorithm>

namespace lists {

Stretch ListModel::stretch(ListPlace from, ListPlace to) const
{
    Q_ASSERT(from <= to && to <= end());
    if (from.line == to.line)
        return {m_lines[from.line].mid(from.column, to.column - from.column)};
    Stretch parts;
    parts.reserve(to.line - from.line + 1);
    parts.append(m_lines[from.line].mid(from.column));
    parts.append(m_lines.mid(from.line + 1, to.line - from.line - 1));
    parts.append(m_lines[to.line].left(to.column));
    return parts;
}

ListPlace ListModel::placeAt(qsizetype offset) const
{
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        // Between the CR and the LF of a line end is at the line's end.
        if (offset <= m_lines[line].size() + 1)
            return {line, std::min(offset, m_lines[line].size())};
        offset -= m_lines[line].size() + 2;
    }
    return end();
}

qsizetype ListModel::offsetOf(ListPlace place) const
{
    qsizetype offset = place.column;
    for (qsizetype line = 0; line < place.line; ++line)
        offset += m_lines[line].size() + 2;
    return offset;
}

Stretch ListModel::keptLinesOf(const QString &text)
{
    // Each line is a view into the text, kept whole here: a list of many short lines costs a
    // pointer and a length a line, not an allocation of its own.
    m_texts.append(text);
    const QString &kept = m_texts.back();
    Stretch lines;
    const QChar *data = kept.constData();
    const qsizetype size = kept.size();
    qsizetype start = 0;
    // CR LF ends a line, and so does a lone CR; a lone LF is part of its line, as the file has it.
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != u'\r')
            continue;
        lines.append(QString::fromRawData(data + start, i - start));
        if (i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(QString::fromRawData(data + start, size - start));
    return lines;
}

void ListModel::setText(const QString &text)
{
    m_history.clear();
    m_lines.clear();
    m_texts.clear();
    m_lines = keptLinesOf(text);
    m_length = lengthOf(m_lines);
}

void ListModel::apply(const ListEdit &edit)
{
    const ListPlace removedEnd = edit.removedEnd();
    Q_ASSERT(stretch(edit.at, removedEnd) == edit.removed);
    m_length += lengthOf(edit.inserted) - lengthOf(edit.removed);
    if (edit.at == ListPlace{} && removedEnd == end()) {
        m_lines = edit.inserted; // shared, not copied
        return;
    }
    const QString prefix = m_lines[edit.at.line].left(edit.at.column);
    const QString suffix = m_lines[removedEnd.line].mid(removedEnd.column);
    Stretch replacement = edit.inserted;
    if (!prefix.isEmpty())
        replacement.front().prepend(prefix);
    if (!suffix.isEmpty())
        replacement.back().append(suffix);

    // Spliced in place: only the lines of the change are touched, the rest move as pointers.
    const qsizetype replaced = removedEnd.line - edit.at.line + 1;
    const qsizetype kept = std::min(replaced, replacement.size());
    if (replaced > replacement.size())
        m_lines.remove(edit.at.line + kept, replaced - kept);
    else if (replacement.size() > replaced)
        m_lines.insert(edit.at.line + kept, replacement.size() - kept, QString());
    std::copy(replacement.cbegin(), replacement.cend(), m_lines.begin() + edit.at.line);
}

void ListModel::apply(const ListStep &step)
{
    for (const ListEdit &edit : step.edits)
        apply(edit);
    m_counter = step.counterAfter;
}

std::optional<ListStep> ListModel::done(ListStep step)
{
    if (step.changesNothing())
        return std::nullopt;
    apply(step);
    m_history.push(step);
    return step;
}

std::optional<ListStep> ListModel::add(const QString &item)
{
    ListStep step{{}, m_counter, m_counter + 1};
    QString addition
        = !isEmpty() && step.counterAfter != 1 ? QStringLiteral("\r\n#  ") : QStringLiteral("#  ");
    addition += item;
    step.edits.push_back({end(), {QString()}, stretchOf(addition)});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::remove(ListPlace from, ListPlace to)
{
    if (to < from)
        std::swap(from, to);
    if (from == to)
        return std::nullopt;
    ListStep step{{}, m_counter, m_counter};
    step.edits.push_back({from, stretch(from, to), {QString()}});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::clear()
{
    ListStep step{{}, m_counter, 0};
    if (!isEmpty())
        step.edits.push_back({{}, m_lines, {QString()}, true});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::replaceText(const QString &text, int counter)
{
    ListStep step{{}, m_counter, counter};
    Stretch lines = keptLinesOf(text);
    if (lines != m_lines)
        step.edits.push_back({{}, m_lines, std::move(lines), true});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::recount(int counter)
{
    return done({{}, m_counter, counter});
}

std::optional<ListStep> ListModel::moveLines(qsizetype first, qsizetype count, qsizetype to)
{
    const qsizetype size = m_lines.size();
    if (count <= 0 || first < 0 || first + count > size || to < 0 || to > size - count
        || to == first)
        return std::nullopt;
    const QStringList moved = m_lines.mid(first, count);
    ListStep step{{}, m_counter, m_counter};
    // A line end goes with the lines: the one after them, or before them at the end of the list.
    if (first + count < size)
        step.edits.push_back({{first, 0}, moved + QStringList{QString()}, {QString()}});
    else
        step.edits.push_back(
            {{first - 1, m_lines[first - 1].size()}, QStringList{QString()} + moved, {QString()}});
    apply(step.edits.back());
    if (to < m_lines.size())
        step.edits.push_back({{to, 0}, {QString()}, moved + QStringList{QString()}});
    else
        step.edits.push_back(
            {{to - 1, m_lines[to - 1].size()}, {QString()}, QStringList{QString()} + moved});
    apply(step.edits.back());
    m_history.push(step);
    return step;
}

std::optional<ListStep> ListModel::replaceLine(qsizetype line, const QString &text)
{
    if (line < 0 || line >= m_lines.size() || m_lines[line] == text)
        return std::nullopt;
    ListStep step{{}, m_counter, m_counter};
    step.edits.push_back({{line, 0}, {m_lines[line]}, stretchOf(text)});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::undo()
{
    std::optional<ListStep> step = m_history.undo();
    if (step)
        apply(*step);
    return step;
}

std::optional<ListStep> ListModel::redo()
{
    std::optional<ListStep> step = m_history.redo();
    if (step)
        apply(*step);
    return step;
}

} // namespace lists
