#!/usr/bin/python3
"""An independent reader of message files, to check the loader against.

Reads each file named on the command line with Python's own MIME parser (the `email` package)
or, for Outlook files, with `olefile`, and prints one JSON object per file and line:
file, format, from, subject, date (ISO 8601 in local time, or null), charset, cte (the
top-level Content-Transfer-Encoding), lines, raw_lines, still_encoded and ambiguous, the list of facts that the two readers may rightly read differently for this file
(broken MIME structure, a date without a time zone, a header given twice, ...).

The parsing itself is Python's; what is the program's own choice rather than MIME's (which leaf
gives the lines, how 8-bit text without a charset is read, the order of the .msg sender
properties) is written here again from its description, so that the comparison tests the
reading and not the choices.
"""
import codecs
import datetime
import email
import email.policy
import email.utils
import json
import struct
import sys

OLE2_SIGNATURE = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"
UTF8_BOM = b"\xef\xbb\xbf"
STRUCTURE_DEFECTS = (
    "NoBoundaryInMultipartDefect", "StartBoundaryNotFoundDefect", "CloseBoundaryNotFoundDefect",
    "MultipartInvariantViolationDefect", "MissingHeaderBodySeparatorDefect",
    "FirstHeaderLineIsContinuationDefect", "InvalidMultipartContentTransferEncodingDefect",
)


def split_lines(text):
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def decode_eight_bit(data):
    """UTF-8 when valid, otherwise windows-1252 (its five unassigned bytes as C1 controls)."""
    if data.startswith(UTF8_BOM):
        data = data[3:]
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return "".join(bytes([b]).decode("cp1252", errors="strict")
                       if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else chr(b) for b in data)


def decode_charset(data, charset):
    if not charset:
        return decode_eight_bit(data)
    try:
        codec = codecs.lookup(charset.strip())
    except LookupError:
        return decode_eight_bit(data)
    if codec.name == "ascii" and any(b >= 0x80 for b in data):
        return decode_eight_bit(data)
    text = data.decode(codec.name, errors="replace")
    return text[1:] if text.startswith("\ufeff") else text


# ---------------------------------------------------------------- Internet messages

def raw_header(message, name):
    """The values of a header as they stand in the file (8-bit bytes as surrogates)."""
    return [value for key, value in message.raw_items() if key.lower() == name]


def header_text(value):
    """A header value of the compat32 parse: 8-bit bytes come back as surrogates."""
    raw = value.encode("ascii", errors="surrogateescape")
    return decode_eight_bit(raw) if any(b >= 0x80 for b in raw) else value


def decoded_subject(message, ambiguous):
    values = raw_header(message, "subject")
    if len(values) > 1:
        ambiguous.append("subject")
    if not values:
        return ""
    text = header_text(values[0])
    parts = email.header.decode_header(text.replace("\r\n", "").replace("\n", ""))
    return str(email.header.make_header(parts)).strip()


def sender(message, ambiguous):
    values = message.get_all("from") or []
    if len(values) > 1:
        ambiguous.append("from")
    if not values:
        return ""
    if values[0].defects:
        ambiguous.append("from")
    for address in values[0].addresses:
        return address.addr_spec
    return ""


def local_date(message, ambiguous):
    values = raw_header(message, "date")
    if len(values) > 1:
        ambiguous.append("date")
    if not values:
        return None
    try:
        when = email.utils.parsedate_to_datetime(values[0])
    except (TypeError, ValueError, IndexError):
        ambiguous.append("date")
        return None
    if when.tzinfo is None:
        ambiguous.append("date")
        return None
    return when.astimezone().isoformat()


def first_leaf(message):
    node, encrypted = message, False
    while node.is_multipart() and node.get_content_maintype() != "message":
        if node.get_content_type() == "multipart/encrypted":
            encrypted = True
        payload = node.get_payload()
        if not isinstance(payload, list) or not payload:
            return None, encrypted
        node = payload[0]
    return node, encrypted


def body_lines(message):
    leaf, encrypted = first_leaf(message)
    if leaf is None:
        return [], encrypted
    kind = leaf.get_content_type()
    if encrypted or kind in ("application/pkcs7-mime", "application/x-pkcs7-mime",
                             "application/pgp-encrypted"):
        return [], True
    # Only a part of a multipart message is taken for a file by its name.
    named = leaf is not message and leaf.get_filename() is not None
    if leaf.get_content_maintype() != "text" or leaf.get_content_disposition() == "attachment" \
            or named:
        return [], False
    data = leaf.get_payload(decode=True) or b""
    return split_lines(decode_charset(data, leaf.get_param("charset"))), False


def top_level_value(message, name, ambiguous, fact):
    values = raw_header(message, name)
    if len(values) > 1:
        ambiguous.append(fact)
    return values[0].strip() if values else ""


def raw_lines(data):
    try:
        return split_lines(data[3:].decode("utf-8") if data.startswith(UTF8_BOM)
                           else data.decode("utf-8"))
    except UnicodeDecodeError:
        return []


def read_mime(file_data):
    data = file_data[3:] if file_data.startswith(UTF8_BOM) else file_data
    message = email.message_from_bytes(data, policy=email.policy.default)
    ambiguous = []
    defects = [type(d).__name__ for part in message.walk() for d in part.defects]
    if any(d in STRUCTURE_DEFECTS for d in defects):
        ambiguous.append("lines")
    if any(type(d).__name__ == "MissingHeaderBodySeparatorDefect" for d in message.defects):
        ambiguous += ["from", "subject", "date", "charset", "cte"]
    lines, still_encoded = body_lines(message)
    top_level_value(message, "content-type", ambiguous, "charset")
    return {
        "format": "mime",
        "from": sender(message, ambiguous),
        "subject": decoded_subject(message, ambiguous),
        "date": local_date(message, ambiguous),
        "charset": message.get_param("charset") or "",
        "cte": top_level_value(message, "content-transfer-encoding", ambiguous, "cte"),
        "lines": lines,
        "raw_lines": raw_lines(file_data),
        "still_encoded": still_encoded,
        "ambiguous": ambiguous,
    }


# ---------------------------------------------------------------- Outlook files

LANGUAGE_CODE_PAGES = {
    0x01: 1256, 0x02: 1251, 0x05: 1250, 0x08: 1253, 0x0D: 1255, 0x0E: 1250, 0x11: 932,
    0x12: 949, 0x15: 1250, 0x18: 1250, 0x19: 1251, 0x1A: 1250, 0x1B: 1250, 0x1C: 1250,
    0x1E: 874, 0x1F: 1254, 0x20: 1256, 0x22: 1251, 0x23: 1251, 0x24: 1250, 0x25: 1257,
    0x26: 1257, 0x27: 1257, 0x29: 1256, 0x2A: 1258, 0x2C: 1254, 0x2F: 1251, 0x3F: 1251,
    0x40: 1251, 0x44: 1251, 0x50: 1251,
}
CODE_PAGE_CODECS = {20127: "ascii", 20866: "koi8_r", 21866: "koi8_u", 28591: "latin_1",
                    50220: "iso2022_jp", 50221: "iso2022_jp", 50222: "iso2022_jp",
                    51932: "euc_jp", 65001: "utf-8", 936: "gbk", 1200: "utf-16-le"}


def code_page_text(data, code_page):
    if code_page is None:
        return decode_eight_bit(data)
    name = CODE_PAGE_CODECS.get(code_page, "cp%d" % code_page)
    try:
        return data.decode(name, errors="replace")
    except LookupError:
        return decode_eight_bit(data)


class OutlookFile:
    def __init__(self, ole):
        self.ole = ole
        self.fixed = {}
        if ole.exists("__properties_version1.0"):
            stream = ole.openstream("__properties_version1.0").read()
            for at in range(32, len(stream) - 15, 16):
                tag = struct.unpack("<I", stream[at:at + 4])[0]
                self.fixed[tag] = stream[at + 8:at + 16]
        self.code_page = self.integer(0x3FFD)
        if self.code_page is None and self.integer(0x3FF1) is not None:
            self.code_page = LANGUAGE_CODE_PAGES.get(self.integer(0x3FF1) & 0x3FF, 1252)

    def stream(self, prop_id, prop_type):
        name = "__substg1.0_%04X%04X" % (prop_id, prop_type)
        return self.ole.openstream(name).read() if self.ole.exists(name) else None

    def string(self, prop_id):
        data = self.stream(prop_id, 0x001F)
        if data is not None:
            return data.decode("utf-16-le", errors="replace").rstrip("\0")
        data = self.stream(prop_id, 0x001E)
        if data is not None:
            return code_page_text(data, self.code_page).rstrip("\0")
        return None

    def integer(self, prop_id):
        value = self.fixed.get((prop_id << 16) | 0x0003)
        return struct.unpack("<I", value[:4])[0] if value else None

    def time(self, prop_id):
        value = self.fixed.get((prop_id << 16) | 0x0040)
        ticks = struct.unpack("<Q", value)[0] if value else 0
        if not ticks:
            return None
        when = datetime.datetime(1601, 1, 1, tzinfo=datetime.timezone.utc)
        return (when + datetime.timedelta(seconds=ticks // 10_000_000)).astimezone().isoformat()

    def smtp(self, smtp_id, type_id, address_id):
        if self.string(smtp_id):
            return self.string(smtp_id)
        if (self.string(type_id) or "").upper() == "SMTP":
            return self.string(address_id) or ""
        return ""


def transport_message(outlook):
    headers = outlook.string(0x007D)
    if not headers:
        return None
    lines = headers.splitlines(keepends=True)
    while lines and ":" not in lines[0]:
        lines.pop(0)
    return email.message_from_string("".join(lines), policy=email.policy.default)


def read_msg(data):
    import io
    import olefile
    result = {"format": "msg", "from": "", "subject": "", "date": None, "charset": "",
              "cte": "", "lines": [], "raw_lines": [], "still_encoded": False, "ambiguous": []}
    try:
        outlook = OutlookFile(olefile.OleFileIO(io.BytesIO(data)))
    except (OSError, ValueError):
        return result
    transport = transport_message(outlook)
    transport_from = ""
    if transport is not None and transport["from"] is not None:
        addresses = transport["from"].addresses
        transport_from = addresses[0].addr_spec if addresses else ""
    result["from"] = (outlook.smtp(0x5D01, 0x0C1E, 0x0C1F) or transport_from
                      or outlook.smtp(0x5D02, 0x0064, 0x0065))
    result["subject"] = outlook.string(0x0037) or ""
    result["date"] = outlook.time(0x0039)
    if result["date"] is None and transport is not None and transport["date"] is not None:
        result["date"] = transport["date"].datetime.astimezone().isoformat()
    if result["date"] is None:
        result["date"] = outlook.time(0x0E06)  # delivery time
    body = outlook.string(0x1000)
    if body is None:
        html = outlook.stream(0x1013, 0x0102)
        if html is not None:
            code_page = outlook.integer(0x3FDE)
            body = code_page_text(html, code_page if code_page is not None else outlook.code_page)
        else:
            body = outlook.string(0x1013)
    result["lines"] = result["raw_lines"] = split_lines(body or "")
    if transport is not None:
        result["charset"] = transport.get_param("charset") or ""
        result["cte"] = (transport.get("content-transfer-encoding") or "").strip()
    return result


def main():
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            data = f.read()
        facts = read_msg(data) if data.startswith(OLE2_SIGNATURE) else read_mime(data)
        facts["file"] = path
        print(json.dumps(facts, ensure_ascii=False))


if __name__ == "__main__":
    main()
