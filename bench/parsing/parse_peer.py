#!/usr/bin/python3
"""The Quorvix parsing run written plainly with Python's standard library, as a peer for
bench_parsing: the same template rules, reseller steps and grid layout, read the same way.

    parse_peer.py TEMPLATE RESELLERS_JSON FILE_LIST  > grid.csv

What it leaves out: Outlook .msg files are not read (the benchmark's corpus holds none).
"""
import csv
import email
import email.utils
import json
import sys
from email.header import decode_header, make_header

FIXED = ["File Name", "From", "Date", "OrderDate", "OrderNumber", "ProductName"]
WIDE = {"Quantity", "SelectedOptions"}
# The AllSoft labels in split order, each with the replacements applied to the text it moves.
TABS_TO_BLANK = [("\t\t\t", " "), ("\t\t", " "), ("\t", " "), ("  ", " ")]
BREAKS_TO_COMMAS = [("<br/>", ",")]
ALLSOFT_LABELS = [("Программа:", TABS_TO_BLANK), ("Способ оплаты:", []),
                  ("Оплачено на сумму:", [("  ", " ")]), ("Данные покупателя:", []), ("ФИО:", []),
                  ("Адрес:", []), ("Юридический адрес:", []), ("Фактический адрес:", []),
                  ("E-mail:", []), ("Телефон:", []), ("Мобильный телефон:", []),
                  ("Компания:", [("&quot;", '"')]), ("Копия письма отосланного покупателю:", []),
                  ("Оформить лицензию на:", []), ("Ваш заказ:", []),
                  ("Ваш серийный номер:", BREAKS_TO_COMMAS),
                  ("Количество копий:", BREAKS_TO_COMMAS),
                  ("Ссылка на скачивание программы:", []),
                  ("Ссылка на загрузку полной версии программы:", [])]
# Labels split before the serial-number joining; the rest come after it.
LABELS_BEFORE_JOINING = 16
SITE_LICENCE = "Site license"


def replacing(text, replacement):
    return text, [(text, replacement)]


# Rows of the AllSoft replacement table that do not come from the reseller data: (test text,
# replacements made when a line holds it).
LABEL_ROWS = [("Ваш ключ", [("Ваш ключ", "Ваш серийный номер"), ("<br/>", ",")]),
              replacing("Сумма заказа:", "Оплачено на сумму:")]
LICENCE_ROWS = [
    replacing("Неограниченное количество ПК в пределах одного предприятия, компании или "
              "организации (site license)", SITE_LICENCE),
    replacing("лицензия (для использования на 2-х домашних ПК)", "лицензия"),
    replacing("лицензия (для юридических лиц)", "лицензия"),
    ("Позволяет использовать программу только 30 дней.",
     [("Позволяет использовать программу только 30 дней. Для выполнения коротких по времени "
       "задач и проектов.", "")]),
    replacing("Электронная версия (неограниченное количество ПК)", SITE_LICENCE),
]
SITE_LICENCE_ROWS = [
    ("Неограниченное количество ПК в пределах одного предприятия",
     [("Неограниченное количество ПК в пределах одного предприятия, компании или организации",
       SITE_LICENCE)]),
    ("неограниченное количество ПК в пределах одного предприятия",
     [("неограниченное количество ПК в пределах одного предприятия, компании или организации",
       SITE_LICENCE)]),
]


def split_lines(text):
    if not text:
        return []
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines[-1] == "":
        lines.pop()
    return lines


def eight_bit(raw):
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1252", errors="replace")


def collapse(text):
    while "  " in text:
        text = text.replace("  ", " ")
    return text


class Message:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.ext = "." + path.rsplit(".", 1)[-1].lower() if "." in path else ""
        msg = email.message_from_bytes(self.data)
        self.sender = email.utils.parseaddr(msg.get("From", ""))[1]
        subject = msg.get("Subject")
        self.subject = str(make_header(decode_header(subject))) if subject else ""
        self.date = None
        if msg.get("Date"):
            try:
                self.date = email.utils.parsedate_to_datetime(msg["Date"]).astimezone()
            except (TypeError, ValueError):
                self.date = None
        self.charset = msg.get_param("charset") or ""
        self.cte = msg.get("Content-Transfer-Encoding", "")
        part = msg
        while part is not None and part.is_multipart():
            payload = part.get_payload()
            part = payload[0] if payload else None
        self.lines = []
        if part is not None and part.get_content_maintype() == "text" and \
                not part.get_filename() and "attachment" not in part.get("Content-Disposition", ""):
            raw = part.get_payload(decode=True) or b""
            charset = part.get_content_charset()
            try:
                text = raw.decode(charset) if charset else eight_bit(raw)
            except (LookupError, UnicodeDecodeError):
                text = eight_bit(raw)
            self.lines = split_lines(text)
        self._raw = None

    def raw_lines(self):
        if self._raw is None:
            data = self.data[3:] if self.data.startswith(b"\xef\xbb\xbf") else self.data
            try:
                self._raw = split_lines(data.decode("utf-8"))
            except UnicodeDecodeError:
                self._raw = []
        return self._raw


class Resellers:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        self.senders = [(row["address"], row["tag"]) for row in data["senderAddresses"]]
        self.suffixes = data["softkeySuffixes"]
        titles = [replacing(row["test"], row["replacement"]) for row in data["productTitleRows"]]
        hosts = data["linkHosts"]
        user_info = hosts["userInfo"] + "/2.0/userinfo.php"
        shop_rating = hosts["shopRating"] + "/grade-shop.xml"
        self.allsoft_table = LABEL_ROWS + titles[:15] + LICENCE_ROWS + titles[15:] + \
            SITE_LICENCE_ROWS + [replacing(user_info + "?lang=ru", user_info),
                                 replacing(shop_rating + "?", shop_rating + "+")]

    def tag(self, sender):
        for address, tag in self.senders:
            if address in sender:
                return tag, tag
        return None, sender


def reread(reseller, m):
    codec = None
    if reseller == "AllSoft" and m.cte == "":
        codec = "cp1251"
    if reseller == "SoftKey":
        if "indows-1251" in m.charset and m.cte != "quoted-printable":
            codec = "cp1251"
        if "utf-8" in m.charset:
            codec = "utf-8"
        if "koi8-r" in m.charset and m.cte != "base64":
            codec = "koi8_r"
    if codec is None:
        return
    data = m.data
    if codec == "utf-8":
        data = data[3:] if data.startswith(b"\xef\xbb\xbf") else data
        try:
            m.lines = split_lines(data.decode("utf-8"))
        except UnicodeDecodeError:
            m.lines = []
    else:
        m.lines = split_lines(data.decode(codec))


def skipped(reseller, subject):
    if reseller == "Avangate":
        return "[NEW]" not in subject and "[ NEW ]" not in subject
    if reseller == "Shareit":
        return "Order #" not in subject and "Order No." not in subject
    return False


def subject_fields(subject):
    if not subject.startswith("Order ") or ("No." not in subject and "#" not in subject):
        return "", ""
    number = subject[6:].replace("No.", "").replace("#", "")
    if number.startswith(" "):
        number = number[1:]
    number = number.split(" ", 1)[0]
    quotes = subject.split('"')
    return number, quotes[1] if len(quotes) >= 3 else ""


def fixed_cells(reseller, tag, m):
    cells = [("From", tag), ("Date", m.date.strftime("%Y-%m-%d %H:%M:%S") if m.date else "")]
    if reseller in ("Shareit", "PayPro", "AllSoft"):
        cells.append(("OrderDate", m.date.strftime("%Y-%m-%d") if m.date else "1899-12-30"))
    if reseller == "Shareit":
        number, product = subject_fields(m.subject)
        cells += [("OrderNumber", number), ("ProductName", product)]
    return cells


def replace_all(text, replacements):
    for before, after in replacements:
        text = text.replace(before, after)
    return text


def split_at_labels(lines, k, first, end):
    for label, cleaning in ALLSOFT_LABELS[first:end]:
        p = lines[k].find(label)
        if p > 0:
            lines.insert(k + 1, replace_all(lines[k][p:], cleaning))
            lines[k] = lines[k][:p]


def product_line(lines, k):
    line = lines[k]
    if "Программа:" not in line:
        return
    licence = quantity = ""
    comma = line.find(",")
    if comma >= 0:
        head, rest = line[:comma], line[comma:]
        version = head[head.rfind(" ") + 1:]
        if version:
            head = head.replace(" " + version, "")
            rest = rest.replace(" " + version, "")
        dash = rest.find("- ")
        if dash >= 0 and "- " not in head:
            licence = rest[1:dash]
            quantity = rest[dash + 2:].replace(" шт.", "").replace(" шт", "")
        lines[k] = head
    lines.insert(k + 1, "Количество: " + quantity)
    lines.insert(k + 1, "Лицензия:" + licence)


def ends_serial_numbers(line):
    return "Количество копий:" in line or "Ссылка на скачивание программы:" in line


def join_serial_numbers(lines, k):
    if "Ваш серийный номер:" not in lines[k] or ends_serial_numbers(lines[k]):
        return
    while k + 1 < len(lines) and not ends_serial_numbers(lines[k + 1]):
        joined = lines.pop(k + 1).replace("<br>", ",").replace("<br />", "")
        lines[k] = lines[k].replace("<br />", "") + joined


def mail_links(line):
    for quote in "\"'":
        if quote + "mailto:" in line:
            line = line.replace("<a href=" + quote + "mailto:", "")
            end = line.find(quote + ">")
            line = line[:end] if end >= 0 else ""
    return line


def rewrite_allsoft_line(lines, k, table):
    line = lines[k]
    for test, replacements in table:
        if test in line:
            line = replace_all(line, replacements)
    if "<" in line and ">" in line:
        line = replace_all(line, [("<b>", ""), ("</b>", ""), ("<br>", ""), ("<br />", "")])
    lines[k] = line
    split_at_labels(lines, k, 0, 1)
    product_line(lines, k)
    split_at_labels(lines, k, 1, LABELS_BEFORE_JOINING)
    join_serial_numbers(lines, k)
    split_at_labels(lines, k, LABELS_BEFORE_JOINING, len(ALLSOFT_LABELS))
    lines[k] = mail_links(lines[k])


def normalise(reseller, lines, resellers):
    if reseller == "SoftKey":
        for i, line in enumerate(lines):
            for suffix in resellers.suffixes:
                if suffix in line:
                    line = line.replace(" " + suffix, "")
            lines[i] = line
    elif reseller == "AllSoft":
        k = 0
        while k < len(lines):
            rewrite_allsoft_line(lines, k, resellers.allsoft_table)
            k += 1


def prepare_line(line, reseller, eml):
    if reseller == "Shareit" and "  =" in line:
        line = collapse(line)
    if reseller == "SoftKey":
        if "  :" in line:
            line = collapse(line)
        if "http:" in line:
            line = ""
        if "Ваш заказ" in line and " от " in line:
            line = line[:line.find(" от ")]
    if eml and "=20" in line and "INVOICE_LINK" not in line:
        line = line.replace("=20", " ")
    if reseller == "Avangate" and "Avangate reference:" in line:
        line = line.replace("Avangate reference:", "2Checkout reference:")
    if reseller == "Shareit":
        line = line.replace("ShareIt Ref.No.", "ShareIt Ref #").replace(
            "Total amount", "Total").replace("Net discount", "Net Discount")
    return line


def split_rule(line):
    o, c = line.find("{{"), line.find("}}")
    if o < 0 or c < 0:
        return None
    return line[:o], line[o + 2:c] if c > o else "", line[c + 2:]


def apply_rule(rule, context, m, reseller):
    left, _, right = rule
    lines, eml = m.lines, m.ext == ".eml"
    for i in range(len(lines)):
        lines[i] = line = prepare_line(lines[i], reseller, eml)
        p = line.find(left) if left else -1
        if p >= 0:
            q = line.find(right) if right else -1
            if q >= 0 or not right:
                start = p + len(left)
                value = line[start:] if not right else line[start:q] if q > start else ""
                while value.endswith("="):
                    value = value.replace("=", "")
                    i += 1
                    if i >= len(lines):
                        break
                    value += lines[i]
                if "?" in value:
                    value = lookup(m, left, reseller) or "ERROR"
                return value
        elif context is not None and line == context:
            value = lines[i + 1] if i + 1 < len(lines) else ""
            if eml:
                value = value.replace("=20", " ")
            if reseller == "SoftKey" and ("http:" in value or
                                          "КЛЮЧ БУДЕТ ДОСТАВЛЕН ВАМ В БЛИЖАЙШЕЕ ВРЕМЯ" in value):
                value = ""
            return value
    return "-"


def lookup(m, left, reseller):
    raw = m.raw_lines()
    for i, line in enumerate(raw):
        if reseller == "Shareit" and "  =" in line:
            raw[i] = line = collapse(line)
        if left and left in line:
            return line[len(left):]
    return ""


class Grid:
    def __init__(self):
        self.columns = ["File Name", "From", "Date"]
        self.rows = []

    def add_fixed(self, title):
        if title in self.columns:
            return
        position = 1
        for fixed in FIXED:
            if fixed == title:
                break
            if fixed in self.columns:
                position = self.columns.index(fixed) + 1
        self.columns.insert(position, title)

    def add(self, caption, fixed, fields):
        for title, _ in fixed:
            self.add_fixed(title)
        previous = -1
        for name, _ in fields:
            if name in self.columns:
                previous = self.columns.index(name)
            else:
                previous = len(self.columns) if not self.rows or previous < 0 else previous + 1
                self.columns.insert(previous, name)
        row = {"File Name": caption}
        for title, value in fixed + fields:
            if title not in row:
                row[title] = value
            elif row[title] == "-" and value != "-" or row[title] == "" and value not in ("", "-"):
                row[title] = value
        self.rows.append(row)

    def write(self, out):
        writer = csv.writer(out, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        writer.writerow(self.columns)
        for row in self.rows:
            writer.writerow([row.get(title, "") for title in self.columns])


def main():
    template, resellers_path, file_list = sys.argv[1:4]
    with open(template, "rb") as f:
        rules = split_lines(eight_bit(f.read()))
    resellers = Resellers(resellers_path)
    with open(file_list, encoding="utf-8") as f:
        files = [line for line in f.read().split("\n") if line]
    grid = Grid()
    for path in files:
        m = Message(path)
        reseller, tag = resellers.tag(m.sender)
        reread(reseller, m)
        if skipped(reseller, m.subject):
            continue
        fixed = fixed_cells(reseller, tag, m)
        normalise(reseller, m.lines, resellers)
        fields = []
        for index, line in enumerate(rules):
            if reseller == "Shareit" and "  =" in line or reseller == "SoftKey" and "  :" in line:
                rules[index] = line = collapse(line)
            rule = split_rule(line)
            if rule is None:
                continue
            context = None
            previous = rules[index - 1] if index > 0 else ""
            if not rule[0] and not rule[2] and index > 0 and previous.strip() and \
                    "{{" not in previous and "}}" not in previous:
                context = previous
            fields.append((rule[1], apply_rule(rule, context, m, reseller)))
        grid.add(path.rsplit("/", 1)[-1], fixed, fields)
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", newline="", closefd=False)
    grid.write(out)
    out.flush()


if __name__ == "__main__":
    main()
