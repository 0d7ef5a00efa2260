#!/usr/bin/env python3
"""The include check itself: a check that passes everything would hide every wrong edge."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import check_includes  # noqa: E402


class EdgeRules(unittest.TestCase):
    def test_edges(self):
        cases = [
            # src, dst, fault expected
            ("app", "client", False),
            ("app", "engine", False),
            ("client", "headless", True),  # siblings
            ("headless", "client", True),
            ("headless", "scenes", False),
            ("scenes", "headless", True),  # upwards
            ("shooting", "menu", True),
            ("shooting", "player", False),
            ("kit", "player", True),
            ("cannon", "level", False),
            ("level", "ads", False),
            ("ads", "level", True),  # the level room sits above ads
            ("engine", "core", True),
            ("ads", "platform", False),
            ("headless", "platform", True),
            ("engine", "platform", True),
            ("platform", "engine", False),
            ("platform", "core", True),
            ("platform", "ads", True),
            ("engine", "engine", False),
        ]
        for src, dst, faulty in cases:
            with self.subTest(edge=f"{src} -> {dst}"):
                self.assertEqual(check_includes.edge_fault(src, dst) is not None, faulty)


class TreeScan(unittest.TestCase):
    def scan(self, files):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                p = pathlib.Path(root, rel)
                p.parent.mkdir(parents=True, exist_ok=True)
                p.write_text(text)
            return check_includes.check(root)

    def test_names_file_line_and_edge(self):
        faults = self.scan({
            "client/client.h": '#pragma once\n#include <SDL.h>\n#include "headless/runner.h"\n',
            "engine/physics/world.cpp": '#include "engine/log.h"\n  #  include "core/keys.h"\n',
            "ads/a.cpp": '#include "platform/analytics_client.h"\n#include "local.h"\n',
        })
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("src/client/client.h:3: client/ -> headless/ (headless/runner.h)", faults[0])
        self.assertIn("src/engine/physics/world.cpp:2: engine/ -> core/", faults[1])

    def test_unknown_folder_is_a_fault(self):
        faults = self.scan({"fuzz/f.cpp": '#include "engine/log.h"\n'})
        self.assertEqual(len(faults), 1)
        self.assertIn("fuzz/ is in no layer", faults[0])


if __name__ == "__main__":
    unittest.main()
