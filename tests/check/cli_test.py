#!/usr/bin/env python3
"""Runs the real tarvelo-check on small command files written into a fresh
temporary folder and compares what it prints and its exit status with the
expected ones.

Usage: cli_test.py PATH/TO/tarvelo-check VERSION
       cli_test.py --wine PATH/TO/tarvelo-check.exe VERSION
VERSION: the project's version, which --version is to print.
With --wine the program runs under Wine (the WINE variable names its wine64
binary) in the booted prefix that WINEPREFIX names, or else in a temporary
prefix of its own, which is removed afterwards."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from terminal import run_on_terminal  # noqa: E402

# Each row: a name, the command file's bytes, the arguments after the program
# name, the exact standard output and the exit status. "{dir}" in the expected
# output stands for the folder that holds the command file.
CHECK_CASES = [
    ("clean file", b"title=Mine\n[NEW]\nname=g\npath=http:g.example/$$1\nparam=1\n", [],
     ["command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 0),
    ("empty file", b"", [],
     ["command.ini: 0 records loaded, 0 lines passed over, 0 records pruned"], 0),
    ("comments and markers with comments are not findings",
     b"/* my commands\n[new] /* first\nname=a\npath=b\n\n", [],
     ["command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 0),
    ("crlf line ends read like lf", b"[NEW]\r\nname=a\r\npath=b\r\n", [],
     ["command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 0),
    ("cr line ends alone make one line", b"title=Mine\r[NEW]\rname=a\rpath=b\r", [],
     ["command.ini:1: lines end in CR alone, which the launcher does not take for a line end: it "
      "drops the CRs and reads what they separate as this one line, a title line: the window's "
      "title is all of it",
      "command.ini: 0 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("unknown key", b"[NEW]\nname=a\npath=b\ncolour=red\n", [],
     ['command.ini:4: unknown key "colour"; line passed over',
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    ("key in another letter case", b"[NEW]\nName=a\nname=a\npath=b\nTITLE=x\n", [],
     ['command.ini:2: key "Name" is not "name" (keys are lower case); line passed over',
      'command.ini:5: key "TITLE" is not "title" (keys are lower case); line passed over',
      "command.ini: 1 record loaded, 2 lines passed over, 0 records pruned"], 1),
    ("spaces and a tab before the equals sign", b"[NEW]\nname = a\npath\t=b\nname=a\npath=b\n", [],
     ['command.ini:2: key "name " has white space before "="; line passed over',
      'command.ini:3: key "path\\t" has white space before "="; line passed over',
      "command.ini: 1 record loaded, 2 lines passed over, 0 records pruned"], 1),
    ("line without equals sign and line beginning with it",
     b"[NEW]\nname=a\npath=b\njust words\n=value\n", [],
     ['command.ini:4: line has no "=" and is passed over',
      'command.ini:5: line has no key before "=" and is passed over',
      "command.ini: 1 record loaded, 2 lines passed over, 0 records pruned"], 1),
    ("marker with other text after it opens no record",
     b"[NEW]\nname=a\npath=b\n[NEW] second\nname=c\npath=d\n", [],
     ["command.ini:4: text after the record marker; line passed over and no record opened",
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    ("key lines before the first marker; title works there",
     b"title=T\nname=a\npath=b\nparam=1\n[NEW]\nname=a\npath=b\n", [],
     ['command.ini:2: "name" line before the first [NEW] marker belongs to no record; passed over',
      'command.ini:3: "path" line before the first [NEW] marker belongs to no record; passed over',
      'command.ini:4: "param" line before the first [NEW] marker belongs to no record; passed over',
      "command.ini: 1 record loaded, 3 lines passed over, 0 records pruned"], 1),
    ("values cut by a comment show what remains",
     b"title=Main /* window\n[NEW]\nname=docs\npath=C:/Docs/*.txt\nparam=2/*x\n", [],
     ['command.ini:1: value cut at "/*", which begins a comment; title is "Main"',
      'command.ini:4: value cut at "/*", which begins a comment; path is "C:/Docs"',
      'command.ini:5: value cut at "/*", which begins a comment; param is "2"',
      "command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 1),
    ("records without name or path are pruned at their marker",
     b"[NEW]\nname=a\n[NEW]\npath=b\n[NEW]\n[NEW]\nname=c\npath=\n[NEW]\nname=ok\npath=x\n", [],
     ["command.ini:1: record has no path and is dropped",
      "command.ini:3: record has no name and is dropped",
      "command.ini:5: record has no name and no path and is dropped",
      "command.ini:6: record has no path and is dropped",
      "command.ini: 1 record loaded, 0 lines passed over, 4 records pruned"], 1),
    ("same name twice", b"[NEW]\nname=g\npath=a\n[NEW]\npath=b\nname=g\n", [],
     ['command.ini:6: name "g" is also the name at line 2, which answers first; this command never runs',
      "command.ini: 2 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("earlier name and a space begin the later one",
     b"[NEW]\nname=g\npath=a\n[NEW]\nname=g x\npath=b\n[NEW]\nname=gx\npath=c\n", [],
     ['command.ini:2: typing "g" completes it to "g x" at line 5, so Enter gives this command the words "x"; press Delete before Enter to run "g" alone',
      'command.ini:5: name "g x" begins with "g" and a space; "g" at line 2 answers first, so this command never runs',
      "command.ini: 3 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("a later prefix is no shadow, nor is a pruned earlier record, but typing it completes it",
     b"[NEW]\nname=g x\npath=a\n[NEW]\nname=g\n[NEW]\nname=g\npath=c\n", [],
     ["command.ini:4: record has no path and is dropped",
      'command.ini:7: typing "g" completes it to "g x" at line 2, which Enter then runs; press Delete before Enter to run "g" alone',
      "command.ini: 2 records loaded, 0 lines passed over, 1 record pruned"], 1),
    ("a longer later name completes a name as it is typed",
     b"[NEW]\nname=wik\npath=a\n[NEW]\nname=wiki\npath=b\n[NEW]\nname=wi\npath=c\n", [],
     ['command.ini:2: typing "wik" completes it to "wiki" at line 5, which Enter then runs; press Delete before Enter to run "wik" alone',
      'command.ini:8: typing "wi" completes it to "wik" at line 2, which Enter then runs; press Delete before Enter to run "wi" alone',
      "command.ini: 3 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("name with leading white space", b"[NEW]\nname= g\npath=a\n", [],
     ['command.ini:2: name " g" begins with white space; only a text typed with it in front invokes this command',
      "command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 1),
    ("placeholder above param", b"[NEW]\nname=d\npath=D:/$$1/$$2/$$3\nparam=2\n", [],
     ['command.ini:3: "$$3" is above param 2 and stays in the target as written',
      "command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 1),
    ("placeholders with param zero, absent or negative stay literal",
     b"[NEW]\nname=a\npath=x/$$2/$$1\n[NEW]\nname=b\npath=y/$$1\nparam=-1\n", [],
     ['command.ini:3: param is 0, so no argument is substituted and "$$2" stays in the target as written',
      'command.ini:6: param is -1, so no argument is substituted and "$$1" stays in the target as written',
      "command.ini: 2 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("$$1 eats the start of $$10, also with ten parameters",
     b"[NEW]\nname=a\npath=$$10\nparam=1\n[NEW]\nname=b\npath=$$1 $$10 $$9\nparam=10\n", [],
     ['command.ini:3: "$$1" also matches the start of "$$10", which becomes the argument of "$$1" followed by "0"',
      'command.ini:7: "$$1" also matches the start of "$$10", which becomes the argument of "$$1" followed by "0"',
      "command.ini: 2 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("$$0, $$ without digits and fitting placeholders are fine",
     b"[NEW]\nname=a\npath=$$0 $$ $$2 $$1 $$$1\nparam=2\n", [],
     ["command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 0),
    ("typed words after the \"?\" of an address without a scheme go in unencoded",
     b"[NEW]\nname=s\npath=www.google.com/search?q=$$1\nparam=1\n[NEW]\nname=g\n"
     b"path=https://www.google.com/search?q=$$1\nparam=1\n", [],
     ['command.ini:3: "$$1" stands after "?" in an address without a scheme; typed words are not '
      'encoded: write https:// in front',
      "command.ini: 2 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("typed words after the \"?\" of a scheme without a handler go in unencoded",
     b"[NEW]\nname=t\npath=tarvelo-test:x?q=$$1\nparam=1\n[NEW]\nname=n\n"
     b"path=nohandler:x?q=$$1\nparam=1\n", [],
     ['command.ini:7: "$$1" stands after "?" in an address whose scheme "nohandler:" has no '
      'handler here, so it opens as "http:" and the address; typed words are not encoded',
      "command.ini: 2 records loaded, 0 lines passed over, 0 records pruned"], 1),
    ("UTF-8 byte-order mark is skipped",
     b"\xef\xbb\xbf[NEW]\nname=a\npath=b\n", [],
     ["command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 0),
    ("UTF-16LE is read as any other file, its line numbers kept",
     b"\xff\xfe" + "[NEW]\r\nname=a\r\npath=b\r\ncolour=red\r\n".encode("utf-16-le"), [],
     ["command.ini: read as UTF-16LE",
      'command.ini:4: unknown key "colour"; line passed over',
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    ("UTF-16BE is read as any other file",
     b"\xfe\xff" + "title=T\n[NEW]\nname=a\npath=b\n".encode("utf-16-be"), [],
     ["command.ini: read as UTF-16BE",
      "command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 0),
    ("control characters in a key are shown escaped", b"[NEW]\nna\x01me=a\nname=a\npath=b\n", [],
     ['command.ini:2: unknown key "na\\x01me"; line passed over',
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    ("file named on the command line is named in the lines", b"[NEW]\nname=a\n", ["command.ini"],
     ["command.ini:1: record has no path and is dropped",
      "command.ini: 0 records loaded, 0 lines passed over, 1 record pruned"], 1),
    ("missing file", None, ["absent.ini"], [], 2),
    ("a folder is no file", None, ["."], [], 2),
]

# Letters beyond ASCII: the output is UTF-8, read here byte for byte as Latin-1.
UTF8_CASES = [
    ("UTF-16 letters arrive as UTF-8",
     b"\xff\xfe" + "[NEW]\nname=a\npath=b\n\u00e9\U0001F600=x\n".encode("utf-16-le"), [],
     ["command.ini: read as UTF-16LE",
      'command.ini:4: unknown key "\xc3\xa9\xf0\x9f\x98\x80"; line passed over',
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
]

# Linux takes every file byte for byte: lines that are not UTF-8 are reported.
LINUX_CASES = [
    ("lines that are not valid UTF-8, one finding each",
     b"[NEW]\nname=caf\xe9 \xe9\npath=b\n/* \xc3\n\xc3\xa9=\xf0\x9f\x98\x80\n", [],
     ["command.ini:2: line holds bytes that are not valid UTF-8 (was the file saved in another encoding?)",
      "command.ini:4: line holds bytes that are not valid UTF-8 (was the file saved in another encoding?)",
      'command.ini:5: unknown key "\xc3\xa9"; line passed over',
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    # The start of a UTF-8 byte-order mark and nothing more is no mark: the
    # file's one line, of those bytes.
    ("the first two bytes of a byte-order mark alone", b"\xef\xbb", [],
     ['command.ini:1: line has no "=" and is passed over',
      "command.ini:1: line holds bytes that are not valid UTF-8 (was the file saved in another encoding?)",
      "command.ini: 0 records loaded, 1 line passed over, 0 records pruned"], 1),
    ("the first byte of a byte-order mark alone", b"\xef", [],
     ['command.ini:1: line has no "=" and is passed over',
      "command.ini:1: line holds bytes that are not valid UTF-8 (was the file saved in another encoding?)",
      "command.ini: 0 records loaded, 1 line passed over, 0 records pruned"], 1),
]

# Windows (Wine's code page is 1252) says how it read every file: a file
# without a mark that is not UTF-8 in the system's code page, the lines that
# made it so named.
CODE_PAGE_LINE = ("line holds bytes that are not valid UTF-8, so the launcher reads the whole "
                  "file in the system's code page (was the file saved in another encoding?)")
WINDOWS_CASES = [
    ("a file that is not UTF-8 is read in the system's code page, its lines named",
     b"[NEW]\nname=caf\xe9 \xe9\npath=b\n\xe9=x\n", [],
     ["command.ini: read as Windows-1252 (the system's code page)",
      "command.ini:2: " + CODE_PAGE_LINE,
      'command.ini:4: unknown key "\xc3\xa9"; line passed over',
      "command.ini:4: " + CODE_PAGE_LINE,
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    ("a UTF-8 file with one stray byte", b"[NEW]\nname=\xd0\xb2\npath=b\xff\n", [],
     ["command.ini: read as Windows-1252 (the system's code page)",
      "command.ini:3: " + CODE_PAGE_LINE,
      "command.ini: 1 record loaded, 0 lines passed over, 0 records pruned"], 1),
    ("UTF-8 without a mark is UTF-8",
     b"[NEW]\nname=\xd0\xb2\npath=b\n\xd0\xb2=x\n", [],
     ["command.ini: read as UTF-8",
      'command.ini:4: unknown key "\xd0\xb2"; line passed over',
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    ("a UTF-8 mark means UTF-8, and its stray bytes are reported",
     b"\xef\xbb\xbf[NEW]\nname=a\npath=b\n\xe9=x\n", [],
     ["command.ini: read as UTF-8",
      'command.ini:4: unknown key "\xe9"; line passed over',
      "command.ini:4: line holds bytes that are not valid UTF-8 (was the file saved in another encoding?)",
      "command.ini: 1 record loaded, 1 line passed over, 0 records pruned"], 1),
    # The start of a UTF-8 byte-order mark and nothing more is no mark: a
    # file that is not UTF-8, its one line of those bytes in the code page.
    ("the first two bytes of a byte-order mark alone", b"\xef\xbb", [],
     ["command.ini: read as Windows-1252 (the system's code page)",
      'command.ini:1: line has no "=" and is passed over',
      "command.ini:1: " + CODE_PAGE_LINE,
      "command.ini: 0 records loaded, 1 line passed over, 0 records pruned"], 1),
    ("the first byte of a byte-order mark alone", b"\xef", [],
     ["command.ini: read as Windows-1252 (the system's code page)",
      'command.ini:1: line has no "=" and is passed over',
      "command.ini:1: " + CODE_PAGE_LINE,
      "command.ini: 0 records loaded, 1 line passed over, 0 records pruned"], 1),
]

# Entries named command.ini that are no regular file: each is refused with
# its reason on standard error and status 2, at once. Rows: a name, whether
# the row holds under Wine, how to make the entry in a folder, the words.
ENTRY_CASES = [
    ("a folder", True, lambda path: os.mkdir(path), "command.ini: is a folder"),
    ("a FIFO with no writer", False, lambda path: os.mkfifo(path),
     "command.ini: is not a regular file"),
    ("a link to /dev/zero", False, lambda path: os.symlink("/dev/zero", path),
     "command.ini: is not a regular file"),
    ("missing", True, lambda path: None, "command.ini: no such file"),
]

# What the registry's tarvelo-test handler runs, under Wine.
HANDLER_COMMAND = "recorder.exe %1"

# Rows for --try: a command file, the text, the exact output and exit status.
# D:/ and C:/ name nothing on Linux, so such targets become web addresses.
# "{local}" before a path (and its anchor) stands for how the platform's
# opener is given a local file: a "file://" URI on Linux, the plain path in
# Windows' spelling, its anchor left behind, under Wine; a pair gives the
# Linux line and the Windows line.
TRY_CASES = [
    ("one parameter takes the whole argument text", b"[NEW]\nname=n\npath=C:/notes/$$1.txt\nparam=1\n",
     "n shopping list",
     ['command.ini:1: text "n shopping list" invokes the command "n"',
      "opens: http:C:/notes/shopping list.txt", "opener gets: http:C:/notes/shopping list.txt"], 0),
    ("last parameter takes the rest", b"[NEW]\nname=d\npath=D:/$$1/$$2\nparam=2\n", "d music jazz blues",
     ['command.ini:1: text "d music jazz blues" invokes the command "d"',
      "opens: http:D:/music/jazz blues", "opener gets: http:D:/music/jazz blues"], 0),
    ("missing word removes its placeholder", b"[NEW]\nname=d\npath=D:/$$1/$$2\nparam=2\n", "d music",
     ['command.ini:1: text "d music" invokes the command "d"', "opens: http:D:/music/", "opener gets: http:D:/music/"], 0),
    ("name alone removes every placeholder", b"[NEW]\nname=d\npath=D:/$$1/$$2\nparam=2\n", "d",
     ['command.ini:1: text "d" invokes the command "d"', "opens: http:D://", "opener gets: http:D://"], 0),
    ("two spaces make the first word empty", b"[NEW]\nname=d\npath=D:/$$1/$$2\nparam=2\n", "d  music",
     ['command.ini:1: text "d  music" invokes the command "d"', "opens: http:D://music", "opener gets: http:D://music"], 0),
    ("param zero substitutes nothing", b"[NEW]\nname=d\npath=D:/$$1/$$2\nparam=0\n", "d music jazz",
     ['command.ini:1: text "d music jazz" invokes the command "d"', "opens: http:D:/$$1/$$2", "opener gets: http:D:/$$1/$$2"], 0),
    ("path without placeholders drops the words", b"[NEW]\nname=n\npath=C:/notes/index.txt\nparam=1\n",
     "n anything at all",
     ['command.ini:1: text "n anything at all" invokes the command "n"',
      "opens: http:C:/notes/index.txt", "opener gets: http:C:/notes/index.txt"], 0),
    ("earlier record answers first", b"[NEW]\nname=g\npath=first\n[NEW]\nname=g x\npath=second\n",
     "g x y", ['command.ini:1: text "g x y" invokes the command "g"', "opens: http:first", ("opener gets: http://first", "opener gets: http:first")], 0),
    ("pruned records are not run", b"[NEW]\nname=g\n[NEW]\nname=g\npath=kept\n", "g",
     ['command.ini:3: text "g" invokes the command "g"', "opens: http:kept", ("opener gets: http://kept", "opener gets: http:kept")], 0),
    ("existing relative file beside the command file", b"[NEW]\nname=r\npath=readme.txt\n", "r",
     ['command.ini:1: text "r" invokes the command "r"', "opens: file:{dir}/readme.txt", "opener gets: {local}{dir}/readme.txt"], 0),
    ("anchor is kept after the file", b"[NEW]\nname=r\npath=readme.txt#setup\n", "r",
     ['command.ini:1: text "r" invokes the command "r"', "opens: file:{dir}/readme.txt#setup", "opener gets: {local}{dir}/readme.txt#setup"], 0),
    ("folder written with a trailing backslash", b"[NEW]\nname=s\npath=sub\\\n", "s",
     ['command.ini:1: text "s" invokes the command "s"', "opens: file:{dir}/sub", "opener gets: {local}{dir}/sub"], 0),
    ("empty target opens the command file's folder", b"[NEW]\nname=h\npath=$$1\nparam=1\n", "h",
     ['command.ini:1: text "h" invokes the command "h"', "opens: file:{dir}", "opener gets: {local}{dir}"], 0),
    ("dot dot opens the parent folder", b"[NEW]\nname=u\npath=sub/../..\n", "u",
     ['command.ini:1: text "u" invokes the command "u"', "opens: file:{parent}", "opener gets: {local}{parent}"], 0),
    ("missing relative file is a web address", b"[NEW]\nname=m\npath=nothing\\x.txt\n", "m",
     ['command.ini:1: text "m" invokes the command "m"', "opens: http:nothing\\x.txt", "opener gets: http:nothing\\x.txt"], 0),
    ("known scheme in any letter case passes unchanged", b"[NEW]\nname=w\npath=HTTP://Example.org/$$1\nparam=1\n",
     "w A b", ['command.ini:1: text "w A b" invokes the command "w"', "opens: HTTP://Example.org/A%20b", ("opener gets: http://Example.org/A%20b", "opener gets: HTTP://Example.org/A%20b")], 0),
    ("typed words in a web address are encoded",
     b"[NEW]\nname=g\npath=https://www.google.com/search?q=$$1\nparam=1\n", "g c++ & C#",
     ['command.ini:1: text "g c++ & C#" invokes the command "g"',
      "opens: https://www.google.com/search?q=c%2B%2B%20%26%20C%23",
      "opener gets: https://www.google.com/search?q=c%2B%2B%20%26%20C%23"], 0),
    # The desktop handles tarvelo-test (see register_test_scheme), nothing else here.
    ("a scheme with a handler opens as written, its words as typed",
     b"[NEW]\nname=t\npath=Tarvelo-Test:play/$$1\nparam=1\n", "t a&b c",
     ['command.ini:1: text "t a&b c" invokes the command "t"',
      "tarvelo-test: is handled by {handler}", "opens: Tarvelo-Test:play/a&b c",
      ("opener gets: tarvelo-test:play/a&b c", "opener gets: Tarvelo-Test:play/a&b c")], 0),
    ("a scheme without a handler is a web address",
     b"[NEW]\nname=n\npath=nohandler:x?q=$$1\nparam=1\n", "n a&b",
     ['command.ini:1: text "n a&b" invokes the command "n"',
      "nohandler: has no handler, so the target is opened as a web address",
      "opens: http:nohandler:x?q=a&b", "opener gets: http:nohandler:x?q=a&b"], 0),
    ("a host and port are a web address",
     b"[NEW]\nname=l\npath=localhost:8080/status\n", "l",
     ['command.ini:1: text "l" invokes the command "l"',
      "localhost: has no handler, so the target is opened as a web address",
      "opens: http:localhost:8080/status",
      ("opener gets: http://localhost:8080/status", "opener gets: http:localhost:8080/status")], 0),
    ("letter case counts in names", b"[NEW]\nname=g\npath=x\n", "G",
     ['nothing would be opened: no command is named by "G"'], 1),
    # The field reads each control character as a space, pasted tabs and line breaks included.
    ("a pasted tab is a space", b"[NEW]\nname=g\npath=x\n", "g\tcats",
     ['command.ini:1: text "g cats" invokes the command "g"', "opens: http:x",
      ("opener gets: http://x", "opener gets: http:x")], 0),
    ("a line break and DEL are spaces", b"[NEW]\nname=s\npath=https://s.example/?q=$$1\nparam=1\n",
     "s cats\ndogs\x7f", ['command.ini:1: text "s cats dogs " invokes the command "s"',
                          "opens: https://s.example/?q=cats%20dogs%20",
                          "opener gets: https://s.example/?q=cats%20dogs%20"], 0),
    ("a longer name that typing completes to is named",
     b"[NEW]\nname=wik\npath=a\n[NEW]\nname=wiki\npath=b\n", "wik",
     ['command.ini:1: text "wik" invokes the command "wik"',
      'command.ini:5: typing "wik" completes it to "wiki"; what follows is Enter once Delete has '
      'removed the suggestion', "opens: http:a", ("opener gets: http://a", "opener gets: http:a")], 0),
    ("also when the text itself invokes nothing",
     b"[NEW]\nname=wik\npath=a\n", "wi",
     ['command.ini:2: typing "wi" completes it to "wik"; what follows is Enter once Delete has '
      'removed the suggestion', 'nothing would be opened: no command is named by "wi"'], 1),
    ("empty text", b"[NEW]\nname=g\npath=x\n", "",
     ["nothing would be opened: the text is empty, and Enter on it leaves the launcher open"], 1),
]


class Runner:
    """Starts the program directly, or under Wine in a prefix of its own."""

    def __init__(self, program, wine):
        self.command = [wine, program] if wine else [program]
        self.wine = wine
        self.env = dict(os.environ)
        # A prefix that WINEPREFIX names is booted and owned by the caller.
        self.own_prefix = wine and "WINEPREFIX" not in os.environ
        if self.own_prefix:
            self.prefix = tempfile.mkdtemp(prefix="tarvelo-check-wine-")
            self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all")
            # One server and one set of Wine's own services for the whole run,
            # started away from the pipes that each run's output is read from.
            self.server = os.path.join(os.path.dirname(wine), "wineserver")
            quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, env=self.env)
            subprocess.run([self.server, "-p"], timeout=60, check=True, **quiet)
            subprocess.run([wine, "wineboot", "-i"], timeout=300, check=True, **quiet)

    def __call__(self, args, cwd):
        result = subprocess.run(self.command + args, cwd=cwd, env=self.env, capture_output=True,
                                timeout=60)
        return result.stdout.decode("latin-1").splitlines(), result.returncode, result.stderr

    def noted(self, lines, file="command.ini"):
        """lines as this platform prints them for a readable file: on Windows
        after how it was read, UTF-8 unless the lines say otherwise."""
        if not self.wine or any(line.startswith(file + ": read as") for line in lines):
            return lines
        return [file + ": read as UTF-8"] + lines

    def platform(self, line):
        """line for this platform: a (Linux, Windows) pair picked, {handler}
        spelled."""
        if isinstance(line, tuple):
            line = line[1] if self.wine else line[0]
        return line.replace("{handler}", HANDLER_COMMAND if self.wine else "recorder.desktop")

    def local(self, path, anchor="", uri_path=None):
        """What the opener is given for the local path (with anchor): on Linux
        a file URI of uri_path (the path percent-encoded where it must be),
        under Wine the plain path with backslashes and no anchor."""
        if self.wine:
            return path.replace("/", "\\")
        return "file://" + (uri_path or path) + anchor

    def localised(self, line):
        """line with the path after "{local}" as the opener is given it."""
        if "{local}" not in line:
            return line
        before, rest = line.split("{local}", 1)
        path, hash_sign, anchor = rest.partition("#")
        return before + self.local(path, hash_sign + anchor)

    def register_test_scheme(self, folder):
        """Gives the desktop a handler for tarvelo-test and for nothing else:
        under Wine a URL protocol in the registry; on Linux a desktop file
        that the XDG folders in folder make the scheme's default."""
        if self.wine:
            key = "HKCR\\tarvelo-test"
            for args in ([key, "/v", "URL Protocol", "/d", ""],
                         [key + "\\shell\\open\\command", "/ve", "/d", HANDLER_COMMAND]):
                subprocess.run([self.wine, "reg", "add"] + args + ["/f"], env=self.env, timeout=60,
                               check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
            return
        applications = os.path.join(folder, "data", "applications")
        os.makedirs(applications)
        os.makedirs(os.path.join(folder, "config"))
        with open(os.path.join(applications, "recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=true %u\n"
                    "MimeType=x-scheme-handler/tarvelo-test;\n")
        with open(os.path.join(folder, "config", "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/tarvelo-test=recorder.desktop\n")
        self.env.pop("XDG_CURRENT_DESKTOP", None)
        self.env.update(XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_CONFIG_DIRS=os.path.join(folder, "none"),
                        XDG_DATA_HOME=os.path.join(folder, "data"),
                        XDG_DATA_DIRS=os.path.join(folder, "none"))

    def unregister_test_scheme(self):
        if self.wine:
            subprocess.run([self.wine, "reg", "delete", "HKCR\\tarvelo-test",
                            "/f"], env=self.env, timeout=60, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def native(self, folder):
        """folder as the program spells it: under Wine, on drive Z."""
        return "Z:" + folder if self.wine else folder

    def close(self):
        if self.own_prefix:
            subprocess.run([self.server, "-k"], env=self.env, timeout=60)
            subprocess.run([self.server, "-w"], env=self.env, timeout=60)
            shutil.rmtree(self.prefix, ignore_errors=True)


def colour_on_a_terminal(program, failures):
    """The location is bold when standard output is a terminal."""
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "command.ini"), "wb") as f:
            f.write(b"[NEW]\nname=a\n")
        status, output = run_on_terminal([program], cwd=tmp, timeout=30)
    want = b"\x1b[1mcommand.ini:1:\x1b[0m record has no path and is dropped\r\n"
    if status != 1 or not output.startswith(want):
        failures.append(f"colour on a terminal:\n  got:  {(output, status)!r}\n  want: {want!r}, 1")


def utf8_on_a_console(run, failures):
    """Under Wine a program on a terminal writes to a console, which shows
    the UTF-8 as letters, not as bytes of its own code page."""
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "command.ini"), "wb") as f:
            f.write("[NEW]\nname=a\npath=b\nв=x\n".encode())
        status, output = run_on_terminal(run.command, cwd=tmp, env=run.env)
    # Wine's console may draw the text in pieces between escape sequences,
    # moving the cursor over the spaces.
    shown = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", output).replace(b" ", b"")
    want = 'unknownkey"в";linepassedover'.encode()
    if status != 1 or want not in shown:
        failures.append(f"UTF-8 on a console:\n  got:  {(output, status)!r}\n  want: {want!r}, 1")


def main():
    args = sys.argv[1:]
    wine = None
    if args and args[0] == "--wine":
        wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
        args = args[1:]
    program = os.path.abspath(args[0])
    version = args[1]
    run = Runner(program, wine)
    try:
        with tempfile.TemporaryDirectory() as desktop:
            run.register_test_scheme(desktop)
            try:
                return run_all(run, program, wine, version)
            finally:
                run.unregister_test_scheme()
    finally:
        run.close()


def run_all(run, program, wine, version):
    failures = []

    def compare(name, got, want):
        if got != want:
            failures.append(f"{name}:\n  got:  {got!r}\n  want: {want!r}")

    cases = CHECK_CASES + UTF8_CASES + (WINDOWS_CASES if wine else LINUX_CASES)
    for name, contents, args, want_out, want_status in cases:
        with tempfile.TemporaryDirectory() as tmp:
            if contents is not None:
                with open(os.path.join(tmp, "command.ini"), "wb") as f:
                    f.write(contents)
            out, status, err = run(args, tmp)
            if want_status != 2:
                want_out = run.noted(want_out)
            compare(name, (out, status), (want_out, want_status))
            if want_status == 2 and not err:
                failures.append(f"{name}: no reason given on standard error")

    for name, native_only, make, want_err in ENTRY_CASES:
        if native_only and wine:
            continue
        with tempfile.TemporaryDirectory() as tmp:
            make(os.path.join(tmp, "command.ini"))
            out, status, err = run([], tmp)
            got_err = err.decode("latin-1").splitlines()
            compare("entry: " + name, (out, status, got_err), ([], 2, [want_err]))

    for name, contents, text, want_out, want_status in TRY_CASES:
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(os.path.realpath(tmp), "files")
            os.makedirs(os.path.join(folder, "sub"))
            open(os.path.join(folder, "readme.txt"), "w").close()
            with open(os.path.join(folder, "command.ini"), "wb") as f:
                f.write(contents)
            # Started from elsewhere: relative targets still refer to the file's folder.
            out, status, _ = run(["files/command.ini", "--try", text], tmp)
            want = [run.localised(run.platform(line)
                                  .replace("command.ini:", "files/command.ini:", 1)
                                  .replace("{dir}", run.native(folder))
                                  .replace("{parent}", run.native(os.path.realpath(tmp))))
                    for line in want_out]
            compare("--try: " + name, (out, status),
                    (run.noted(want, "files/command.ini"), want_status))

    # Variables of a command's path: set, not set, and (on Linux) "~".
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(os.path.realpath(tmp), "files")
        os.makedirs(os.path.join(folder, "sub"))
        open(os.path.join(folder, "readme.txt"), "w").close()
        here = run.native(folder)
        if wine:
            set_path, unset_path = "%TARVELO_FILES%\\readme.txt", "%TARVELO_UNSET%\\readme.txt"
            unset = "%TARVELO_UNSET%"
        else:
            set_path, unset_path = "$TARVELO_FILES/readme.txt", "${TARVELO_UNSET}/readme.txt"
            unset = "${TARVELO_UNSET}"
        with open(os.path.join(folder, "command.ini"), "w") as f:
            f.write(f"[NEW]\nname=r\npath={set_path}\n[NEW]\nname=u\npath={unset_path}\n"
                    "[NEW]\nname=h\npath=~/sub\n")
        saved = dict(run.env)
        run.env["TARVELO_FILES"] = here
        run.env.pop("TARVELO_UNSET", None)
        if not wine:
            run.env["HOME"] = folder
        try:
            rows = [("r", 1, [f"opens: file:{here}/readme.txt",
                              "opener gets: " + run.local(here + "/readme.txt")]),
                    ("u", 4, [f"command.ini:6: {unset} is not set; the path opens as written",
                              "opens: http:" + unset_path, "opener gets: http:" + unset_path])]
            if not wine:
                rows.append(("h", 7, [f"opens: file:{here}/sub",
                                      "opener gets: " + run.local(here + "/sub")]))
            for text, marker, lines in rows:
                out, status, _ = run(["command.ini", "--try", text], folder)
                compare("--try with variables: " + text, (out, status), (run.noted(
                    [f'command.ini:{marker}: text "{text}" invokes the command "{text}"'] + lines),
                    0))
            out, status, _ = run(["command.ini"], folder)
            compare("variables not set", (out, status), (run.noted([
                f"command.ini:6: {unset} is not set; the path opens as written",
                "command.ini: 3 records loaded, 0 lines passed over, 0 records pruned"]), 1))
        finally:
            run.env.clear()
            run.env.update(saved)

    # A "#" in the command file's folder is part of the path: on Linux the
    # opener gets it as %23, which no URI reader takes for an anchor.
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(os.path.realpath(tmp), "C#", "notes")
        os.makedirs(folder)
        open(os.path.join(folder, "readme.txt"), "w").close()
        with open(os.path.join(folder, "command.ini"), "wb") as f:
            f.write(b"[NEW]\nname=r\npath=readme.txt$$1\nparam=1\n")
        for text, anchor in (("r", ""), ("r #top", "#top")):
            out, status, _ = run(["C#/notes/command.ini", "--try", text], tmp)
            here = run.native(folder)
            opener_gets = run.local(here + "/readme.txt", anchor,
                                    here.replace("#", "%23") + "/readme.txt")
            compare("--try in a folder with #: " + text, (out, status), (run.noted([
                f'C#/notes/command.ini:1: text "{text}" invokes the command "r"',
                f"opens: file:{here}/readme.txt{anchor}",
                f"opener gets: {opener_gets}"], "C#/notes/command.ini"), 0))

    # Arguments and folders in any script: the command file in a folder named
    # in Cyrillic, a Cyrillic name and word tried, a relative target beside it.
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(os.path.realpath(tmp), "Папка")
        os.makedirs(folder)
        open(os.path.join(folder, "readme.txt"), "w").close()
        with open(os.path.join(folder, "command.ini"), "wb") as f:
            f.write("[NEW]\nname=вики\npath=https://ru.wikipedia.org/wiki/$$1\nparam=1\n"
                    "[NEW]\nname=r\npath=readme.txt\n".encode())
        here = run.native(folder)
        # xdg-open gets a file URI, its letters beyond ASCII percent-encoded.
        uri_here = here.replace("Папка", "%D0%9F%D0%B0%D0%BF%D0%BA%D0%B0")
        wiki = "https://ru.wikipedia.org/wiki/москва"
        for text, marker, target, opener_gets in (
                ("вики москва", 1, wiki, wiki),
                ("r", 5, f"file:{here}/readme.txt",
                 run.local(here + "/readme.txt", uri_path=uri_here + "/readme.txt"))):
            out, status, _ = run(["Папка/command.ini", "--try", text], tmp)
            want = run.noted([f'Папка/command.ini:{marker}: text "{text}" invokes the command '
                              f'"{text.split()[0]}"', f"opens: {target}",
                              f"opener gets: {opener_gets}"], "Папка/command.ini")
            compare("--try beyond ASCII: " + text, (out, status),
                    ([w.encode().decode("latin-1") for w in want], 0))

    with tempfile.TemporaryDirectory() as tmp:
        out, status, _ = run(["--help"], tmp)
        compare("--help exits 0", status, 0)
        for words in ("--try TEXT", "FILE:LINE: message", "command.ini"):
            if not any(words in line for line in out):
                failures.append(f"--help does not mention {words!r}")
        # The version the build set, the one the launcher's resource carries.
        out, status, _ = run(["--version"], tmp)
        compare("--version", (out, status), (["tarvelo-check " + version], 0))
        for args in (["--try"], ["--bogus"], ["a.ini", "b.ini"]):
            out, status, err = run(args, tmp)
            compare(f"usage error {args}", (out, status, bool(err)), ([], 2, True))

    if not wine:
        colour_on_a_terminal(program, failures)
    else:
        utf8_on_a_console(run, failures)

    for failure in failures:
        print("FAIL", failure)
    print(f"{len(cases) + len(ENTRY_CASES) + len(TRY_CASES)} rows, "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
