#include "files/CsvRecords.h"

namespace pager {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads the text a record at a time, counting lines as it goes.
class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : m_text(text)
    {
        if (m_text.starts_with(kByteOrderMark))
            m_pos = kByteOrderMark.size();
    }

    CsvReading readAll()
    {
        CsvReading reading;
        while (m_pos < m_text.size()) {
            if (skipIgnoredLine())
                continue;
            CsvRecord record;
            record.line = m_line;
            if (!readRecord(record.fields)) {
                reading.records.clear();
                reading.errorLine = m_errorLine;
                reading.error = m_error;
                return reading;
            }
            reading.records.push_back(std::move(record));
        }
        return reading;
    }

private:
    bool atLineEnd() const { return m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'; }

    // Steps over a line break (CR LF, LF or a lone CR) at the position.
    void skipLineEnd()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == '\r')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
        ++m_line;
    }

    // A comment line or one of nothing but spaces and tabs: skipped whole.
    bool skipIgnoredLine()
    {
        if (m_text[m_pos] == '#') {
            while (!atLineEnd())
                ++m_pos;
            skipLineEnd();
            return true;
        }
        std::size_t end = m_pos;
        while (end < m_text.size() && (m_text[end] == ' ' || m_text[end] == '\t'))
            ++end;
        if (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            return false;
        m_pos = end;
        skipLineEnd();
        return true;
    }

    bool fail(int line, std::string reason)
    {
        m_errorLine = line;
        m_error = std::move(reason);
        return false;
    }

    bool readRecord(std::vector<std::string>& fields)
    {
        while (true) {
            std::string field;
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                if (!readQuoted(field))
                    return false;
            } else {
                const std::size_t start = m_pos;
                while (!atLineEnd() && m_text[m_pos] != ',') {
                    if (m_text[m_pos] == '"')
                        return fail(m_line, "a quote inside a field that is not quoted (quote the field and "
                                            "write the quote twice)");
                    ++m_pos;
                }
                field.assign(m_text.substr(start, m_pos - start));
            }
            fields.push_back(std::move(field));
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            skipLineEnd();
            return true;
        }
    }

    // A quoted field, from its opening quote to the character after its closing one.
    bool readQuoted(std::string& field)
    {
        const int opened = m_line;
        ++m_pos;
        while (true) {
            const std::size_t quote = m_text.find('"', m_pos);
            if (quote == std::string_view::npos)
                return fail(opened, "the quote opened here is never closed");
            const std::string_view part = m_text.substr(m_pos, quote - m_pos);
            for (std::size_t i = 0; i < part.size(); ++i)
                if (part[i] == '\n' || (part[i] == '\r' && (i + 1 == part.size() || part[i + 1] != '\n')))
                    ++m_line;
            field += part;
            m_pos = quote + 1;
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                field += '"';
                ++m_pos;
                continue;
            }
            if (!atLineEnd() && m_text[m_pos] != ',')
                return fail(m_line, "a quoted field goes on after its closing quote");
            return true;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    int m_errorLine = 0;
    std::string m_error;
};

} // namespace

CsvReading readCsvRecords(std::string_view text) { return CsvScanner(text).readAll(); }

} // namespace pager
