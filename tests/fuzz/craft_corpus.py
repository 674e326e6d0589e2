#!/usr/bin/env python3
"""Writes the crafted inputs of the fuzz corpus.

The valid inputs the plug-in itself wrote are kept in the corpus as seeds:
  corpus/state/valid-defaults.bin, corpus/state/valid-fm-knock.bin  (getStateInformation)
  corpus/preset/valid-fm-knock.json                                 (createTamselPresetJson)
Every crafted input is derived from them. Inputs the fuzzers found are kept beside the crafted
ones under their own names. Run from anywhere; rewrites only the files named "crafted-*" and the
fuzzer dictionaries state.dict and preset.dict (the tokens of each format).
"""

import json
import pathlib
import re
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
STATE = CORPUS / "state"
PRESET = CORPUS / "preset"

MAGIC = b"VC2!"


def blob(xml, length=None, terminator=b"\0"):
    data = xml.encode("utf-8") if isinstance(xml, str) else xml
    return MAGIC + struct.pack("<i", len(data) if length is None else length) + data + terminator


def xml_of(seed):
    length = struct.unpack("<I", seed[4:8])[0]
    return seed[8:8 + length].decode("utf-8")


def with_value(xml, parameter_id, value):
    return re.sub(r'<PARAM id="%s" value="[^"]*"/>' % re.escape(parameter_id),
                  '<PARAM id="%s" value="%s"/>' % (parameter_id, value), xml)


def without_param(xml, parameter_id):
    return re.sub(r'<PARAM id="%s" value="[^"]*"/>' % re.escape(parameter_id), "", xml)


def with_name(xml, name):
    return xml.replace('currentPresetName="FM Knock"', 'currentPresetName="%s"' % name, 1)


def nested(depth, open_tag="<a>", close_tag="</a>"):
    return open_tag * depth + close_tag * depth


def state_inputs():
    seed = (STATE / "valid-fm-knock.bin").read_bytes()
    xml = xml_of(seed)
    body = xml.encode("utf-8")
    declaration_end = xml.index("?>") + 2
    inputs = {
        # Header
        "empty": b"",
        "magic-only": MAGIC,
        "eight-bytes": MAGIC + struct.pack("<i", 1),
        "nine-bytes": MAGIC + struct.pack("<i", 1) + b"<",
        "wrong-magic": b"VC3!" + seed[4:],
        "magic-byte-swapped": MAGIC[::-1] + seed[4:],
        "length-zero": blob(xml, 0),
        "length-negative": blob(xml, -1),
        "length-most-negative": blob(xml, -2**31),
        "length-huge": blob(xml, 2**31 - 1),
        "length-past-end": blob(xml, len(body) + 1000),
        "length-short-cuts-xml": blob(xml, len(body) // 2),
        "no-terminator": blob(xml, terminator=b""),
        "trailing-garbage": blob(xml, terminator=b"\0garbage\xff\xfe"),
        # Truncation
        "truncated-in-header": seed[:6],
        "truncated-in-declaration": seed[:30],
        "truncated-mid-xml": seed[:len(seed) // 2],
        "truncated-before-root-end": seed[:len(seed) - 15],
        # Root element
        "root-lower-case": blob(xml.replace("PARAMETERS", "parameters")),
        "root-wrong-tag": blob(xml.replace("PARAMETERS", "PARAMETERZ")),
        "root-empty": blob('<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS/>'),
        "not-xml": blob("this is not XML at all"),
        "two-roots": blob(xml + "<PARAMETERS/>"),
        # Children
        "missing-syn_level": blob(without_param(xml, "syn_level")),
        "syn_level-without-value": blob(xml.replace('<PARAM id="syn_level" value', '<PARAM id="syn_level" valeur')),
        "param-id-upper-case": blob(xml.replace('id="attack"', 'id="ATTACK"')),
        "duplicate-param-later-wins": blob(xml.replace("</PARAMETERS>", '<PARAM id="attack" value="9"/></PARAMETERS>')),
        "duplicate-param-without-value": blob(xml.replace("</PARAMETERS>", '<PARAM id="attack"/></PARAMETERS>')),
        "other-element-with-catalogue-id": blob(xml.replace("<PARAM ", '<OTHER id="sustain" value="5"/><PARAM ', 1)),
        "other-element-with-non-number": blob(xml.replace("<PARAM ", '<OTHER id="sustain" value="loud"/><PARAM ', 1)),
        "unknown-parameter-kept": blob(xml.replace("</PARAMETERS>", '<PARAM id="future_param" value="nan"/></PARAMETERS>')),
        "params-nested-one-level": blob(xml.replace("<PARAMETERS ", "<PARAMETERS ><GROUP ").replace("</PARAMETERS>", "</GROUP></PARAMETERS>")),
        "text-and-comments-between": blob(xml.replace("/><PARAM", "/> text <!-- c --><![CDATA[<x>]]><?pi x?><PARAM")),
        # Values
        "value-far-above-range": blob(with_value(xml, "attack", "1000")),
        "value-far-below-range": blob(with_value(xml, "output_gain", "-1000")),
        "option-out-of-range": blob(with_value(xml, "syn_engine", "99")),
        "option-negative": blob(with_value(xml, "syn_engine", "-5")),
        "option-fractional": blob(with_value(xml, "syn_engine", "2.6")),
        "switch-just-below-half": blob(with_value(xml, "eng_cycle_en", "0.49")),
        "value-with-spaces-and-plus": blob(with_value(xml, "sustain", " +5 ")),
        "value-leading-zeros": blob(with_value(xml, "sustain", "007.500")),
        "value-exponent": blob(with_value(xml, "syn_imp_freq", "2.5e3")),
        "value-float-overflow": blob(with_value(xml, "syn_imp_freq", "1e39")),
        "value-tiny": blob(with_value(xml, "body_damp", "1e-400")),
        "value-nan": blob(with_value(xml, "attack", "nan")),
        "value-inf": blob(with_value(xml, "attack", "inf")),
        "value-negative-inf": blob(with_value(xml, "attack", "-inf")),
        "value-double-overflow": blob(with_value(xml, "attack", "1e400")),
        "value-exponent-overflow": blob(with_value(xml, "attack", "0e9999999999")),
        "value-hex": blob(with_value(xml, "attack", "0x10")),
        "value-text": blob(with_value(xml, "attack", "loud")),
        "value-empty": blob(with_value(xml, "attack", "")),
        "value-trailing-text": blob(with_value(xml, "attack", "5dB")),
        "value-comma-decimal": blob(with_value(xml, "attack", "2,5")),
        "value-character-reference": blob(with_value(xml, "attack", "&#51;")),
        "value-long-digits": blob(with_value(xml, "attack", "1" * 5000)),
        # Preset name
        "name-missing": blob(xml.replace(' currentPresetName="FM Knock"', "")),
        "name-only-spaces": blob(with_name(xml, "   ")),
        "name-of-factory-preset": blob(with_name(xml, "Snap Gate")),
        "name-factory-with-spaces": blob(with_name(xml, "  Soft Lift\t")),
        "name-entities": blob(with_name(xml, "&lt;&amp;&quot;&#x1F600;&#0;")),
        "name-long": blob(with_name(xml, "N" * 20000)),
        "name-defined-entity": blob(xml[:declaration_end] + '<!DOCTYPE PARAMETERS [<!ENTITY n "Snap Gate">]>'
                                    + with_name(xml, "&n;")[declaration_end:]),
        "name-nested-entities": blob(xml[:declaration_end] + "<!DOCTYPE PARAMETERS [<!ENTITY a0 \"ha\">"
                                     + "".join('<!ENTITY a%d "%s">' % (i, ("&a%d;" % (i - 1)) * 10) for i in range(1, 8))
                                     + "]>" + with_name(xml, "&a7;")[declaration_end:]),
        # Encoding
        "non-utf8-in-name": blob(with_name(xml, "X").encode("utf-8").replace(b'"X"', b'"\xff\xfe\xc0\x80\x80"')),
        "non-utf8-in-tag": blob(body.replace(b"<PARAM ", b"<PA\xffRAM ", 1)),
        "truncated-multibyte-at-end": blob(body + b"\xf0", terminator=b""),
        "utf16-text": blob(xml.encode("utf-16")),
        "utf8-byte-order-mark": blob(b"\xef\xbb\xbf" + body),
        "nul-inside-xml": blob(body.replace(b"<PARAM ", b"<PARAM\0 ", 1)),
        # Size and depth (deep enough to test the parser, shallow enough for any thread's stack)
        "deep-nesting": blob(xml.replace("</PARAMETERS>", nested(1500) + "</PARAMETERS>")),
        "many-unknown-children": blob(xml.replace("</PARAMETERS>", '<PARAM id="x" value="1"/>' * 5000 + "</PARAMETERS>")),
        "many-attributes": blob(xml.replace('<PARAM id="attack"', '<PARAM ' + " ".join('a%d="1"' % i for i in range(3000)) + ' id="attack"')),
    }
    return {"crafted-" + name + ".bin": data for name, data in inputs.items()}


def preset_inputs():
    seed = json.loads((PRESET / "valid-fm-knock.json").read_text(encoding="utf-8"))
    scalar_keys = [key for key, value in seed.items() if key not in ("name", "motion")]
    lane_keys = list(seed["motion"].keys())

    def document(**changes):
        result = json.loads(json.dumps(seed))
        result.update(changes)
        return json.dumps(result).encode("utf-8")

    def with_lane(lane, value):
        motion = dict(seed["motion"])
        motion[lane] = value
        return document(motion=motion)

    inputs = {
        "empty": b"",
        "whitespace": b" \n\t ",
        "empty-object": b"{}",
        "array-root": b"[]",
        "null-root": b"null",
        "number-root": b"3",
        "string-root": b'"preset"',
        "boolean-root": b"true",
        "only-name-and-engine": b'{"name": "Just Waveshape", "synth_engine": 3}',
        "truncated": json.dumps(seed).encode("utf-8")[:300],
        "trailing-garbage": json.dumps(seed).encode("utf-8") + b" trailing",
        "two-objects": b'{"attack": 1} {"attack": "x"}',
        "comments": b'{/* c */ "attack": 1 // c\n}',
        "single-quotes": b"{'attack': 1}",
        "trailing-comma": b'{"attack": 1,}',
        "unquoted-key": b"{attack: 1}",
        "duplicate-key-last-invalid": b'{"attack": 1, "attack": "x"}',
        "duplicate-key-last-valid": b'{"attack": "x", "attack": 1}',
        "key-wrong-case": b'{"Attack": "x", "SYNTH_LEVEL": true}',
        "null-values-are-absent": json.dumps({key: None for key in scalar_keys}).encode("utf-8"),
        "numbers-out-of-range": json.dumps({key: (1e6 if i % 2 else -1e6) for i, key in enumerate(scalar_keys)}).encode("utf-8"),
        "number-double-overflow": b'{"attack": 1e400, "sustain": -1e400, "body_damping": 1e-400}',
        "number-huge-integer": b'{"synth_engine": 99999999999999999999999, "synth_level": -99999999999999999999}',
        "number-exponent-overflow": b'{"attack": 1e99999999999, "sustain": 0.5e-0000000000012}',
        "number-negative-zero": b'{"attack": -0, "body_tilt": -0.0}',
        "option-halfway": b'{"synth_engine": 2.5, "motion": {"attack": {"rate": 6.5, "shape": 3.5}}}',
        "nan-literal": b'{"attack": NaN}',
        "infinity-literal": b'{"attack": Infinity}',
        "hex-number": b'{"attack": 0x10}',
        "name-number": document(name=42),
        "name-null": document(name=None),
        "name-object": document(name={"a": 1}),
        "name-surrogate-pair": b'{"name": "Kick \\ud83e\\udd41"}',
        "name-lone-surrogate": b'{"name": "\\ud800 lone \\udc00"}',
        "name-escapes": b'{"name": "q\\"b\\\\s\\/ \\u0000 \\b\\f\\n\\r\\t"}',
        "name-long": document(name="N" * 50000),
        "non-utf8-bytes": b'{"name": "\xff\xfe\xc0\x80", "attack": 1}',
        "utf8-byte-order-mark": b"\xef\xbb\xbf" + document(),
        "utf16-little-endian": b"\xff\xfe" + document().decode("utf-8").encode("utf-16-le"),
        "utf16-big-endian": b"\xfe\xff" + document().decode("utf-8").encode("utf-16-be"),
        "utf16-odd-length": b"\xff\xfe" + b'{\x00}\x00 ',
        "utf16-lone-surrogate": b"\xff\xfe" + '{"name": "'.encode("utf-16-le") + b"\x00\xd8" + '"}'.encode("utf-16-le"),
        "single-byte": b"{",
        "nul-inside": b'{"attack": 1\x00, "sustain": "x"}',
        "motion-null": document(motion=None),
        "motion-array": document(motion=[1, 2]),
        "motion-string": document(motion="fast"),
        "motion-number": document(motion=5),
        "motion-empty": document(motion={}),
        "lane-empty-object": with_lane("sustain", {}),
        "lane-null": with_lane("sustain", None),
        "lane-enabled-number-one": with_lane("attack", {"enabled": 1}),
        "lane-enabled-number-zero": with_lane("attack", {"enabled": 0}),
        "lane-enabled-string": with_lane("attack", {"enabled": "true"}),
        "lane-enabled-null": with_lane("attack", {"enabled": None, "rate": 2}),
        "lane-rate-out-of-range": with_lane("body_gain", {"enabled": True, "rate": 99, "depth": -3, "shape": 17}),
        "lane-members-unknown": with_lane("body_gain", {"speed": "x", "enabled": True}),
        "deep-nesting-array": ("[" * 3000 + "]" * 3000).encode("utf-8"),
        "deep-nesting-in-motion": ('{"motion": ' + '{"attack": ' * 1500 + "{}" + "}" * 1500 + "}").encode("utf-8"),
        "many-unknown-keys": json.dumps({"k%d" % i: i for i in range(5000)}).encode("utf-8"),
    }

    # A wrong type at every key: each scalar key, each lane and each lane member in turn.
    wrong_types = ["a string", True, [1], {"a": 1}]
    for i, key in enumerate(scalar_keys):
        inputs["wrong-type-" + key] = document(**{key: wrong_types[i % len(wrong_types)]})
    for i, lane in enumerate(lane_keys):
        inputs["wrong-type-lane-" + lane] = with_lane(lane, [5, "x", 1.5, False][i % 4])
    for member, value in (("rate", "1/8"), ("depth", False), ("shape", [0])):
        inputs["wrong-type-lane-member-" + member] = with_lane("synth_param_b", {"enabled": True, member: value})

    return {"crafted-" + name + ".json": data for name, data in inputs.items()}


def dictionary_line(token):
    return '"%s"\n' % "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02x" % ord(c) for c in token)


def state_dictionary():
    xml = xml_of((STATE / "valid-fm-knock.bin").read_bytes())
    tokens = ["VC2!", '<?xml version="1.0" encoding="UTF-8"?>', "<PARAMETERS", "</PARAMETERS>", "<PARAM ",
              "/>", 'id="', 'value="', 'currentPresetName="', "<!DOCTYPE", "<!ENTITY", "<![CDATA[", "]]>",
              "<!--", "-->", "&amp;", "&#", "nan", "inf", "e+", "e-"]
    tokens += ['"%s"' % parameter_id for parameter_id in re.findall(r'id="([^"]+)"', xml)]
    return "".join(dictionary_line(token) for token in tokens)


def preset_dictionary():
    seed = json.loads((PRESET / "valid-fm-knock.json").read_text(encoding="utf-8"))
    keys = set(seed) | set(seed["motion"]) | set(next(iter(seed["motion"].values())))
    tokens = ["{", "}", "[", "]", ":", ",", "true", "false", "null", "\\u", "\\ud83d\\ude00", "1e999", "-0"]
    tokens += ['"%s"' % key for key in sorted(keys)]
    return "".join(dictionary_line(token) for token in tokens)


def main():
    for folder, inputs in ((STATE, state_inputs()), (PRESET, preset_inputs())):
        for stale in folder.glob("crafted-*"):
            stale.unlink()
        for name, data in inputs.items():
            (folder / name).write_bytes(data)
        print("%s: %d crafted inputs" % (folder.name, len(inputs)))

    here = CORPUS.parent
    (here / "state.dict").write_text(state_dictionary(), encoding="ascii")
    (here / "preset.dict").write_text(preset_dictionary(), encoding="ascii")


if __name__ == "__main__":
    main()
