// The RFC 8259 grammar pass of the dump reader and the helpers its source
// walk reads values with: which texts are JSON, what a number is worth,
// how a string reads.
#include "core/formats/dump/JsonGrammar.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>

using namespace quillmere;

namespace {

// The view owns nothing, so the byte array must outlive it. The length comes from size() and not
// from a terminator, so a zero byte inside the text is passed on like any other byte.
std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// `levels` arrays inside one another around `inner`.
QByteArray arrays(int levels, const QByteArray &inner)
{
    // arrays(2, "1") gives [[1]]. An `inner` that is itself "[]" adds one more level, so
    // arrays(1023, "[]") is nested 1024 deep.
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

} // namespace

class TestJsonGrammar : public QObject {
    Q_OBJECT

private slots:
    void isJsonText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("json");
        // RFC 8259 allows these, simdjson does not.
        QTest::newRow("integer beyond 64 bits") << QByteArray("[123456789012345678901234567890]") << true;
        // The grammar sets no range for numbers. This one is far above the largest double, about
        // 1.8e308, and is JSON all the same.
        QTest::newRow("1e400") << QByteArray("1e400") << true;
        QTest::newRow("-1E+400") << QByteArray("[-1E+400]") << true;
        // In the raw string the backslash stays, so the text holds the six characters of the
        // escape and not a surrogate encoded in UTF-8. The latter is refused further down.
        QTest::newRow("lone high surrogate") << QByteArray(R"("\ud83d")") << true;
        QTest::newRow("lone low surrogate in a name") << QByteArray(R"({"\uDC00":1})") << true;
        // Any JSON.
        // Raw strings with quotes or brackets inside confuse moc: escaped here.
        QTest::newRow("every kind")
            << QByteArray(" {\"a\":[1,-0,0.5e-3,1E2,true,false,null,\"x\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"],"
                          "\"\":{},\"b\":[]} ")
            << true;
        QTest::newRow("whitespace") << QByteArray(" \t\r\n[ 1 , 2 ]\n") << true;
        // DEL is 0x7F. JSON demands escapes just for the quote, the backslash and characters below
        // 0x20, so it may stand as it is.
        QTest::newRow("string with UTF-8 and DEL") << QByteArray("\"M\xC3\xBCller \xF0\x9F\x98\x80 \x7F\"") << true;
        QTest::newRow("duplicate names") << QByteArray(R"({"a":1,"a":2})") << true;
        // The limit also counts a value inside the innermost array: a number in 1023 arrays
        // passes, in 1024 it does not. An empty container may itself be the 1024th level, because
        // nothing lies below it.
        QTest::newRow("1023 levels") << arrays(1023, "1") << true;
        QTest::newRow("1024 levels, the innermost empty") << arrays(1023, "[]") << true;
        // The blank between the braces must not make the object count as filled.
        QTest::newRow("1024 levels, the innermost empty object") << arrays(1023, "{ }") << true;
        // Not JSON.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("only whitespace") << QByteArray(" \n") << false;
        // JSON knows four whitespace characters; the three bytes of the mark are not among them.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << false;
        QTest::newRow("two values") << QByteArray("{} {}") << false;
        QTest::newRow("trailing comma") << QByteArray("[1,]") << false;
        QTest::newRow("trailing comma in an object") << QByteArray(R"({"a":1,})") << false;
        QTest::newRow("missing comma") << QByteArray("[1 2]") << false;
        QTest::newRow("comma first") << QByteArray("[,1]") << false;
        QTest::newRow("block comment") << QByteArray("[1 /* c */]") << false;
        QTest::newRow("line comment") << QByteArray("[1] // c") << false;
        QTest::newRow("bare key") << QByteArray("{a:1}") << false;
        QTest::newRow("single quotes") << QByteArray("['a']") << false;
        QTest::newRow("missing value") << QByteArray(R"({"a":})") << false;
        QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << false;
        QTest::newRow("mismatched brackets") << QByteArray("[1}") << false;
        QTest::newRow("unclosed array") << QByteArray("[1") << false;
        QTest::newRow("unclosed string") << QByteArray("[\"a") << false;
        QTest::newRow("leading zero") << QByteArray("[01]") << false;
        QTest::newRow("plus sign") << QByteArray("[+1]") << false;
        QTest::newRow("bare point") << QByteArray("[.5]") << false;
        QTest::newRow("point without digits") << QByteArray("[1.]") << false;
        QTest::newRow("exponent without digits") << QByteArray("[1e+]") << false;
        QTest::newRow("minus alone") << QByteArray("[-]") << false;
        QTest::newRow("hexadecimal") << QByteArray("[0x10]") << false;
        QTest::newRow("NaN") << QByteArray("[NaN]") << false;
        QTest::newRow("literal in capitals") << QByteArray("[True]") << false;
        QTest::newRow("literal cut off") << QByteArray("[nul]") << false;
        QTest::newRow("tab in a string") << QByteArray("[\"a\tb\"]") << false;
        // The explicit length 7 keeps the zero byte and what follows it. Without it the array
        // would end at `["a` and the row would test an unclosed string instead.
        QTest::newRow("zero byte in a string") << QByteArray("[\"a\0b\"]", 7) << false;
        // With the length 4 the zero byte belongs to the text. Without it the text would be the
        // valid [1].
        QTest::newRow("zero byte after the value") << QByteArray("[1]\0", 4) << false;
        QTest::newRow("unknown escape") << QByteArray(R"(["\x"])") << false;
        QTest::newRow("short unicode escape") << QByteArray(R"(["\u12"])") << false;
        QTest::newRow("unicode escape not hexadecimal") << QByteArray(R"(["\u12g4"])") << false;
        QTest::newRow("malformed UTF-8") << QByteArray("[\"M\xFCller\"]") << false;
        // C0 AF spells "/" in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xC0\xAF\"]") << false;
        // ED A0 BD would decode to U+D83D, the same lone surrogate that is accepted above when
        // written as an escape.
        QTest::newRow("surrogate in UTF-8") << QByteArray("[\"\xED\xA0\xBD\"]") << false;
        // C2 A0 is a no-break space, which is not JSON whitespace.
        QTest::newRow("UTF-8 outside a string") << QByteArray("[1\xC2\xA0]") << false;
        QTest::newRow("1024 levels") << arrays(1024, "1") << false;
        QTest::newRow("1025 levels, the innermost empty") << arrays(1024, "[]") << false;
        QTest::newRow("100000 levels") << arrays(100000, "") << false;
        // Each level opens inside a member's value, so this takes the object path where the row
        // before takes the array path. Either must end in a verdict without using up the stack.
        QTest::newRow("100000 objects, never closed") << QByteArray(R"({"a":)").repeated(100000) << false;
    }
    void isJsonText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, json);
        QCOMPARE(json::isJsonText(view(text)), json);
    }

    void numberValue_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<double>("value");
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("integer") << QByteArray("-1234567") << -1234567.0;
        QTest::newRow("fraction") << QByteArray("52.37") << 52.37;
        QTest::newRow("exponent") << QByteArray("5.237E+1") << 52.37;
        // More digits than a double holds: the value is the nearest double, not a wrapped or cut
        // off integer.
        QTest::newRow("integer beyond 64 bits") << QByteArray("123456789012345678901234567890") << 1.2345678901234568e29;
        QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << std::numeric_limits<double>::max();
        QTest::newRow("1e400") << QByteArray("1e400") << infinity;
        QTest::newRow("-1e400") << QByteArray("-1e400") << -infinity;
        // The size follows from digits and exponent together: 1 with 400 zeros times 1e-10 is
        // 1e390, still beyond a double, although the exponent is negative.
        QTest::newRow("many digits, then a small exponent") << QByteArray("1" + QByteArray(400, '0') + "e-10")
                                                            << infinity;
        // The exponent itself does not fit an integer of 64 bits. It must count as huge and not
        // wrap round to some small or negative one.
        QTest::newRow("exponent beyond 64 bits") << QByteArray("1e99999999999999999999") << infinity;
        // The smallest double above zero is about 4.9e-324, so the value falls to zero. In the
        // next row the sign survives that fall.
        QTest::newRow("1e-400") << QByteArray("1e-400") << 0.0;
        QTest::newRow("-1e-400") << QByteArray("-1e-400") << -0.0;
        // 1e-320 alone would still be a tiny nonzero double. The leading zeros shift the value to
        // 1e-326, which rounds to zero.
        QTest::newRow("small fraction, then a large exponent") << QByteArray("0.000001e-320") << 0.0;
        QTest::newRow("-0") << QByteArray("-0") << -0.0;
    }
    void numberValue()
    {
        QFETCH(QByteArray, number);
        QFETCH(double, value);
        // numberValue() is tried on texts that isNumber() accepts. The check keeps a mistyped row
        // from passing as a value.
        QVERIFY(json::isNumber(view(number)));
        const double read = json::numberValue(view(number));
        QCOMPARE(read, value);
        // -0.0 and 0.0 compare as equal, so the comparison above would miss a lost minus sign. The
        // sign bit shows it.
        QCOMPARE(std::signbit(read), std::signbit(value));
    }

    void isNumber_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("-0.5e-7") << QByteArray("-0.5e-7") << true;
        // The whole text has to be exactly one number: blanks at either end or a second value make
        // it none, though isJsonText() would allow the blanks.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("space before") << QByteArray(" 1") << false;
        QTest::newRow("space after") << QByteArray("1 ") << false;
        QTest::newRow("two numbers") << QByteArray("1,2") << false;
        QTest::newRow("leading zero") << QByteArray("052.37") << false;
        QTest::newRow("infinity") << QByteArray("Infinity") << false;
    }
    void isNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, number);
        QCOMPARE(json::isNumber(view(text)), number);
    }

    void unescape_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The body is what stands between the quotes, without the quotes themselves.
        QTest::newRow("no escape") << QByteArray("M\xC3\xBCller") << u"Müller"_qs;
        QTest::newRow("short escapes") << QByteArray("\\\"\\\\\\/\\b\\f\\n\\r\\t") << u"\"\\/\b\f\n\r\t"_qs;
        QTest::newRow("unicode escapes") << QByteArray(R"(\u0041\u00e9\u20AC)") << u"Aé€"_qs;
        // The length 3 is needed because the literal holds a zero, at which a terminated string
        // would end.
        QTest::newRow("zero") << QByteArray(R"(a\u0000b)") << QString::fromUtf16(u"a\0b", 3);
        // 0xD83D gives 0x3D * 0x400 = 0xF400 and 0xDE00 gives 0x200; with 0x10000 added the pair
        // is U+1F600.
        QTest::newRow("surrogate pair") << QByteArray(R"(\ud83d\ude00)") << u"\U0001F600"_qs;
        // Half a pair has no UTF-8 form and reads as one question mark. The rows below check that
        // whatever follows it is still read in full.
        QTest::newRow("lone high surrogate") << QByteArray(R"(a\ud83d)") << u"a?"_qs;
        QTest::newRow("lone low surrogate") << QByteArray(R"(\ude00b)") << u"?b"_qs;
        QTest::newRow("low before high") << QByteArray(R"(\ude00\ud83d)") << u"??"_qs;
        QTest::newRow("high before a letter") << QByteArray(R"(\ud83dx)") << u"?x"_qs;
        QTest::newRow("high before another escape") << QByteArray(R"(\ud83d\n)") << u"?\n"_qs;
        // The first high half stands alone, but the second must still find its partner. Skipping
        // both escapes after the failed match would lose the pair.
        QTest::newRow("high before a pair") << QByteArray(R"(\ud83d\ud83d\ude00)") << u"?\U0001F600"_qs;
        QTest::newRow("pair written apart") << QByteArray(R"(\ud83d \ude00)") << u"? ?"_qs;
    }
    void unescape()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The result is a view, so the storage behind it has to live until the comparison; both
        // `buffer` and `body` are locals of this method for that reason.
        std::string buffer;
        const std::string_view s = json::unescape(view(body), buffer);
        QCOMPARE(QString::fromUtf8(s.data(), qsizetype(s.size())), text);
    }

    // The positions the source walk steps by, on JSON text.
    void valueEnd_data()
    {
        QTest::addColumn<QByteArray>("text"); // the value, then what follows it
        QTest::addColumn<int>("end");
        // The end is the offset just past the value's last byte, here that of the comma.
        QTest::newRow("number") << QByteArray("-1.5e3,") << 6;
        QTest::newRow("literal") << QByteArray("true]") << 4;
        // The quote at offset 3 is escaped. The one at 7 closes the string, because the
        // backslashes at 5 and 6 belong to each other.
        QTest::newRow("string with escaped quotes") << QByteArray("\"a\\\"b\\\\\",") << 8;
        // Brackets inside strings must not count, or the array would seem to close at offset 2.
        // The blank after the array is not part of the value, so the end is 14.
        QTest::newRow("array with brackets in strings") << QByteArray("[\"]\",{\"}\":[]}] ,") << 14;
        // Far deeper than isJsonText() accepts: finding the end has no such limit, and must not
        // use a stack frame per level. 100,000 brackets each way make 200,000 bytes.
        QTest::newRow("deep arrays") << arrays(100000, "") + "," << 200000;
    }
    void valueEnd()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, end);
        QCOMPARE(json::valueEnd(view(text), 0), std::size_t(end));
    }
};

QTEST_GUILESS_MAIN(TestJsonGrammar)
#include "tst_core_jsongrammar.moc"
