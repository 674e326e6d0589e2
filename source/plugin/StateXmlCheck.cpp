#include "plugin/StateXmlCheck.h"

#include <cstdint>

namespace velmora::orlune::plugin
{
namespace
{

bool isXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == ':' || c == '.';
}

int digitValue (char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** Walks the text without recursion, so any nesting is measured safely. */
class Scanner
{
public:
    explicit Scanner (std::string_view textToScan) : text (textToScan) {}

    bool scanDocument()
    {
        skipWhitespace();
        if (startsWith ("<?xml") && ! skipPast ("<?xml", "?>"))
            return false;

        if (! skipWhitespaceAndComments())
            return false;

        return peek() == '<' && scanElementTree();
    }

private:
    enum class Tag
    {
        malformed,
        empty,
        open
    };

    /** From the root's start tag to its end tag. */
    bool scanElementTree()
    {
        int depth = 0; // elements whose content is being read

        for (;;)
        {
            const auto tag = readStartTag();
            if (tag == Tag::malformed)
                return false;

            if (tag == Tag::open && ++depth > maxStateXmlDepth)
                return false;

            if (depth == 0)
                return true;

            // Content up to the next start tag, leaving every element that closes on the way.
            for (;;)
            {
                if (! skipCharacterData())
                    return false;

                if (startsWith ("<!--"))
                {
                    if (! skipPast ("<!--", "-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! skipPast ("<![CDATA[", "]]>"))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    if (! readEndTag())
                        return false;

                    if (--depth == 0)
                        return true;
                }
                else
                {
                    break;
                }
            }
        }
    }

    /** "<name attributes>" or "<name attributes/>". */
    Tag readStartTag()
    {
        ++pos; // '<'
        if (! readName())
            return Tag::malformed;

        for (;;)
        {
            skipWhitespace();
            if (startsWith ("/>"))
            {
                pos += 2;
                return Tag::empty;
            }

            if (peek() == '>')
            {
                ++pos;
                return Tag::open;
            }

            if (! readAttribute())
                return Tag::malformed;
        }
    }

    bool readAttribute()
    {
        if (! readName())
            return false;

        skipWhitespace();
        if (peek() != '=')
            return false;

        ++pos;
        skipWhitespace();
        const auto quote = peek();
        if (quote != '"' && quote != '\'')
            return false;

        for (++pos; ! atEnd() && text[pos] != quote;)
            if (! skipCharacter())
                return false;

        if (atEnd())
            return false;

        ++pos;
        return true;
    }

    bool readEndTag()
    {
        pos += 2; // "</"
        if (! readName())
            return false;

        skipWhitespace();
        if (peek() != '>')
            return false;

        ++pos;
        return true;
    }

    /** Text up to the next '<'; false at a bad reference or the end of the text. */
    bool skipCharacterData()
    {
        while (! atEnd() && text[pos] != '<')
            if (! skipCharacter())
                return false;

        return ! atEnd();
    }

    /** One character of text or an attribute value, or one whole character reference. */
    bool skipCharacter()
    {
        if (text[pos] == '&')
            return readReference();

        ++pos;
        return true;
    }

    /** "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" or a numeric reference to a Unicode scalar value. */
    bool readReference()
    {
        ++pos; // '&'
        for (const std::string_view name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (name))
            {
                pos += name.size();
                return true;
            }
        }

        if (peek() != '#')
            return false;

        ++pos;
        const int base = (peek() == 'x' || peek() == 'X') ? 16 : 10;
        if (base == 16)
            ++pos;

        std::uint32_t code = 0;
        int digits = 0;
        for (int digit = digitValue (peek(), base); digit >= 0; digit = digitValue (peek(), base))
        {
            if (++digits > 8)
                return false;

            code = code * static_cast<std::uint32_t> (base) + static_cast<std::uint32_t> (digit);
            ++pos;
        }

        if (digits == 0 || peek() != ';' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;

        ++pos;
        return true;
    }

    bool readName()
    {
        const auto start = pos;
        while (! atEnd() && isNameChar (text[pos]))
            ++pos;

        return pos > start;
    }

    bool skipWhitespaceAndComments()
    {
        for (;;)
        {
            skipWhitespace();
            if (! startsWith ("<!--"))
                return true;

            if (! skipPast ("<!--", "-->"))
                return false;
        }
    }

    void skipWhitespace()
    {
        while (! atEnd() && isXmlSpace (text[pos]))
            ++pos;
    }

    /** From the opener at the current position to just after the terminator that follows it. */
    bool skipPast (std::string_view opener, std::string_view terminator)
    {
        const auto found = text.find (terminator, pos + opener.size());
        if (found == std::string_view::npos)
            return false;

        pos = found + terminator.size();
        return true;
    }

    bool startsWith (std::string_view prefix) const { return text.substr (pos, prefix.size()) == prefix; }
    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }

    std::string_view text;
    std::size_t pos = 0;
};

} // namespace

bool isPlainStateXml (std::string_view text) { return Scanner (text).scanDocument(); }

} // namespace velmora::orlune::plugin
