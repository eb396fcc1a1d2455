/*
 * Reads a whole XML text into a tree of CMefElement with QXmlStreamReader, and gives each element
 * a readable position for messages. Parse keeps a stack of the open elements. A start tag makes an
 * element, attaches it to the innermost open element (or makes it the root) and pushes it; an end
 * tag pops it; non-blank text goes to the innermost open element.
 */
#include "MefElement.h"

#include <QXmlStreamReader>

QString CMefElement::Place() const
{
    return QStringLiteral("%1, line %2").arg(File).arg(Line);
}

QString CMefElement::Label() const
{
    // The first label child is used, and any later ones are ignored.
    for (const auto& child : Children)
        if (child->Name == QLatin1String("label"))
            return child->Text.trimmed();
    return QString();
}

QString CMefElement::Where() const
{
    return QStringLiteral("<%1> in %2").arg(Name, Place());
}

std::unique_ptr<CMefElement> CMefElement::Parse(const QByteArray& xml, const QString& file,
                                                QString& error)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<CMefElement> root;
    // The open elements, innermost last: an explicit stack instead of recursion.
    std::vector<CMefElement*> open;
    // Character runs made only of whitespace, such as the indentation between tags, are dropped;
    // other runs in one element are concatenated into its Text.
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
        {
            // The check comes before the push: with MaxDepth elements open, the next start tag is
            // refused.
            if (static_cast<int>(open.size()) >= MaxDepth)
            {
                error = QStringLiteral("%1, line %2: <%3> is nested more than %4 deep.")
                            .arg(file)
                            .arg(reader.lineNumber())
                            .arg(reader.name().toString())
                            .arg(MaxDepth);
                return nullptr;
            }
            auto element = std::make_unique<CMefElement>();
            element->Name = reader.name().toString();
            element->File = file;
            element->Line = reader.lineNumber();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element->Attributes.insert(attribute.name().toString(),
                                           attribute.value().toString().trimmed());
            // The raw pointer stays valid after the move, because ownership passes to the parent
            // or to root while the element itself stays where it is.
            CMefElement* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->Children.push_back(std::move(element));
            open.push_back(raw);
        }
        else if (token == QXmlStreamReader::EndElement)
            open.pop_back();
        else if (token == QXmlStreamReader::Characters && !open.empty() && !reader.isWhitespace())
            open.back()->Text += reader.text();
    }
    // The loop stops at the reader's first error, so the line reported is where reading gave up.
    if (reader.hasError())
    {
        error = QStringLiteral("%1, line %2: the file is not well-formed XML (%3).")
                    .arg(file)
                    .arg(reader.lineNumber())
                    .arg(reader.errorString());
        return nullptr;
    }
    // A well-formed text with no element also yields null, with its own message.
    if (!root)
        error = QStringLiteral("%1: the file holds no element.").arg(file);
    return root;
}
