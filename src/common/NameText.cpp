/*
 * Checks a name for characters that cannot be stored, and words the refusal a form shows.
 * UnstorableAt walks the UTF-16 text and asks Unstorable about each code point. Refusal reports
 * the first bad character, and SystemNameRefusal adds the UTF-8 byte limit.
 */
#include "common/NameText.h"

namespace
{
bool Unstorable(char32_t c)
{
    // Tab and line feed lie below 0x20 but are allowed, so they are let through before the control
    // test.
    if (c == u'\t' || c == u'\n')
        return false;
    // Refuses the C0 controls, DEL and the C1 controls 0x80..0x9f.
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    // Noncharacters: U+FDD0..U+FDEF and the last two code points of every plane.
    if ((c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe)
        return true;
    return false;
}
} // namespace

qsizetype CNameText::UnstorableAt(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
    {
        const QChar c = name[i];
        // A valid pair is decoded to one code point, so U+1FFFE is refused and reported at the
        // index of its high surrogate.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
        {
            if (Unstorable(QChar::surrogateToUcs4(c, name[i + 1])))
                return i;
            // Skips the low surrogate, which is already checked as part of the pair.
            ++i;
            continue;
        }
        // isSurrogate catches a high surrogate with no low one after it, and a low one standing
        // alone.
        if (c.isSurrogate() || Unstorable(c.unicode()))
            return i; // a lone surrogate is no character at all
    }
    // An empty name, or one that passes throughout, gives -1.
    return -1;
}

QString CNameText::Refusal(QStringView name)
{
    const qsizetype at = UnstorableAt(name);
    if (at < 0)
        return {};
    const QChar c = name[at];
    const char32_t code = c.isHighSurrogate() && at + 1 < name.size()
                              ? QChar::surrogateToUcs4(c, name[at + 1])
                              : char32_t(c.unicode());
    // The code is in upper-case hex of at least four digits (0x7 gives U+0007). The position
    // counts UTF-16 units from 1.
    return QStringLiteral("A name cannot hold the character U+%1 (character %2 of the name): "
                          "control characters other than tab and line feed, and noncharacters, "
                          "cannot be stored.")
        .arg(QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper(),
             QString::number(at + 1));
}

QString CNameText::SystemNameRefusal(QStringView name)
{
    // The character check comes first, so its message wins over a length refusal.
    const QString refusal = Refusal(name);
    if (!refusal.isEmpty())
        return refusal;
    // Counts UTF-8 bytes, not characters: "é" takes 2. A name of exactly MaxSystemNameBytes bytes
    // passes.
    const qsizetype bytes = name.toUtf8().size();
    if (bytes <= MaxSystemNameBytes)
        return {};
    return QStringLiteral("The name of a system, subsystem or function takes at most %1 bytes "
                          "(in UTF-8); this one takes %2.")
        .arg(QString::number(MaxSystemNameBytes), QString::number(bytes));
}
