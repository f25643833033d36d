"""The peer of bench_mime_newsletters: Python's email package reads every newsletter of the
folder (headers, plain and HTML body decoded, attachment file names) and checks what it read.
Prints the seconds it took and the number of messages read right."""

import email.parser
import email.policy
import os
import sys
import time

folder = sys.argv[1]
parser = email.parser.BytesParser(policy=email.policy.default)
names = sorted(os.listdir(folder))

start = time.perf_counter()
right = 0
for index, name in enumerate(names):
    with open(os.path.join(folder, name), "rb") as file:
        message = parser.parse(file)
    mark = f"MARK-{index}"
    plain = message.get_body(("plain",)).get_content()
    html = message.get_body(("html",)).get_content()
    attachments = [part.get_filename() for part in message.iter_attachments()]
    if (str(message["subject"]) == f"Wochenübersicht {mark}" and plain.startswith(mark)
            and "Grüße from the café, read more at https://" in plain
            and f"<h1>Issue {mark}" in html and "Grüße" in html
            and attachments == [f"Grüße-{index}.png"]):
        right += 1
print(f"{time.perf_counter() - start:.6f} {right}")
