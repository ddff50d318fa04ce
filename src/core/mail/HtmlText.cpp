#include "HtmlText.h"

#include <array>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

namespace HtmlText {

namespace {

struct DocumentFree {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

using std::string_view_literals::operator""sv;

// Elements that start and end a line of their own.
constexpr std::array kBlocks{
    "address"sv,    "article"sv, "aside"sv,  "blockquote"sv, "caption"sv, "center"sv, "dd"sv,
    "details"sv,    "dialog"sv,  "dir"sv,    "div"sv,        "dl"sv,      "dt"sv,     "fieldset"sv,
    "figcaption"sv, "figure"sv,  "footer"sv, "form"sv,       "h1"sv,      "h2"sv,     "h3"sv,
    "h4"sv,         "h5"sv,      "h6"sv,     "header"sv,     "hgroup"sv,  "hr"sv,     "legend"sv,
    "li"sv,         "main"sv,    "menu"sv,   "nav"sv,        "ol"sv,      "p"sv,      "pre"sv,
    "section"sv,    "summary"sv, "table"sv,  "tbody"sv,      "tfoot"sv,   "thead"sv,  "tr"sv,
    "ul"sv};

// Elements whose content a reader never sees.
constexpr std::array kHidden{"head"sv, "script"sv, "style"sv, "template"sv, "title"sv};

template <size_t N> bool isOneOf(std::string_view name, const std::array<std::string_view, N> &set)
{
    for (const std::string_view member : set) {
        if (name == member)
            return true;
    }
    return false;
}

std::string_view nameOf(const xmlNode *node)
{
    return node->name ? std::string_view(reinterpret_cast<const char *>(node->name))
                      : std::string_view();
}

bool isCollapsibleSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Collects the visible text line by line.
class TextWriter {
public:
    void text(QStringView content, bool preformatted)
    {
        for (const QChar c : content) {
            if (preformatted)
                preformattedCharacter(c);
            else if (isCollapsibleSpace(c))
                m_spaceWanted = true;
            else
                visible(c);
        }
    }

    // Ends the current line unless it is still empty.
    void blockEdge()
    {
        if (!m_atLineStart)
            lineBreak();
    }

    void lineBreak()
    {
        m_text += QLatin1Char('\n');
        m_atLineStart = true;
        m_spaceWanted = false;
    }

    // The blank between two cells of a row.
    void cellEdge() { m_spaceWanted = true; }

    QString result()
    {
        while (m_text.endsWith(QLatin1Char('\n')))
            m_text.chop(1);
        return m_text;
    }

private:
    void visible(QChar c)
    {
        if (m_spaceWanted && !m_atLineStart)
            m_text += QLatin1Char(' ');
        m_spaceWanted = false;
        m_atLineStart = false;
        m_text += c == QChar::Nbsp ? QChar(u' ') : c;
    }

    void preformattedCharacter(QChar c)
    {
        // A CR LF pair is one break: the CR is dropped, the LF breaks.
        if (c == u'\r')
            return;
        if (c == u'\n') {
            lineBreak();
            return;
        }
        m_spaceWanted = false;
        m_atLineStart = false;
        m_text += c == QChar::Nbsp ? QChar(u' ') : c;
    }

    QString m_text;
    bool m_atLineStart = true;
    bool m_spaceWanted = false;
};

// Walks the document in order without recursion: mail may nest elements deeper than the stack
// would take.
class DocumentWalk {
public:
    explicit DocumentWalk(TextWriter &writer) : m_writer(writer) {}

    void run(const xmlNode *root)
    {
        const xmlNode *node = root->children;
        while (node) {
            if (enter(node) && node->children) {
                node = node->children;
                continue;
            }
            while (node && !node->next) {
                node = node->parent;
                if (node == root)
                    return;
                leave(node);
            }
            if (node)
                node = node->next;
        }
    }

private:
    // Writes what the node shows before its children; true when its children are to be read.
    // An element without children is left at once.
    bool enter(const xmlNode *node)
    {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content)
                m_writer.text(QString::fromUtf8(reinterpret_cast<const char *>(node->content)),
                              m_preformatted > 0);
            return false;
        }
        if (node->type != XML_ELEMENT_NODE) // comments, processing instructions
            return false;
        const std::string_view name = nameOf(node);
        if (isOneOf(name, kHidden))
            return false;
        if (name == "br"sv) {
            m_writer.lineBreak();
            return false;
        }
        if (isOneOf(name, kBlocks))
            m_writer.blockEdge();
        if (name == "td"sv || name == "th"sv)
            m_writer.cellEdge();
        if (name == "pre"sv)
            ++m_preformatted;
        if (!node->children)
            leave(node);
        return true;
    }

    void leave(const xmlNode *element)
    {
        const std::string_view name = nameOf(element);
        if (isOneOf(name, kBlocks))
            m_writer.blockEdge();
        if (name == "pre"sv)
            --m_preformatted;
    }

    TextWriter &m_writer;
    int m_preformatted = 0; // the <pre> elements around the node
};

} // namespace

QString plainText(QStringView html)
{
    // Sets up the parser's global tables once, before threads may use it side by side.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });

    const QByteArray bytes = html.toUtf8();
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return {};
    // The text is UTF-8 whatever a <meta> inside claims: its charset was undone when the mail
    // was decoded. No network access, no messages on standard error; broken markup is repaired.
    // Without XML_PARSE_HUGE a document nested deeper than 256 elements (tables in tables, as
    // some mail programs write) would give no text at all; HTML has no entity definitions that
    // the lifted limits would let expand.
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                             HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    const std::unique_ptr<xmlDoc, DocumentFree> document(htmlReadMemory(
        bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8", kOptions));
    if (!document)
        return {};
    TextWriter writer;
    DocumentWalk(writer).run(reinterpret_cast<const xmlNode *>(document.get()));
    return writer.result();
}

} // namespace HtmlText
