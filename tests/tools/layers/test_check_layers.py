"""The include rules of tools/check_layers.py, on real files of the tree."""
import importlib.util
import pathlib
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
spec = importlib.util.spec_from_file_location("check_layers", ROOT / "tools" / "check_layers.py")
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


class IncludeRules(unittest.TestCase):
    CASES = [
        # (including file, included file, allowed)
        ("engine/scene/app.cpp", "base/log.h", True),
        ("base/log.cpp", "engine/scene/app.h", False),
        ("app/core/user_data.cpp", "engine/scene/app.h", True),
        ("app/core/user_data.cpp", "economy/daily/daily_task_utils.h", False),
        ("app/core/scene_controller.cpp", "games/g2048/store/data_2048_utils.h", False),
        ("services/platform/play_service_rank.cpp", "app/core/game_table.h", True),
        ("services/platform/play_service_rank.cpp", "games/watersort/store/data_water_utils.h", False),
        ("economy/ads/ads_manager.cpp", "services/platform/global_manager.h", True),
        ("services/platform/global_manager.cpp", "economy/ads/ads_manager.h", False),
        ("economy/gameover/game_over_dialog.cpp", "games/g2048/app/number_block_view.h", False),
        ("playflow/play_controller.cpp", "economy/ads/ads_manager.h", True),
        ("games/g2048/app/drop2048_controller.cpp", "playflow/play_controller.h", True),
        ("games/g2048/app/drop2048_controller.cpp", "app/menu/game_index.h", False),
        ("games/g2048/app/drop2048_controller.cpp", "games/watersort/core/water_board.h", False),
        ("games/g2048/core/board.cpp", "base/log.h", True),
        ("games/g2048/core/board.cpp", "engine/scene/app.h", False),
        ("games/g2048/core/board.cpp", "games/g2048/store/list_format.h", False),
        ("games/g2048/store/saved_game.cpp", "games/g2048/core/board.h", True),
        ("games/g2048/store/saved_game.cpp", "economy/ads/ads_manager.h", False),
        ("app/menu/game_index.cpp", "games/g2048/store/data_2048_utils.h", True),
        ("app/menu/game_index.cpp", "platform/sqlite/sqlite_prefs.h", False),
        ("app/main.cpp", "platform/sqlite/sqlite_prefs.h", True),
        ("app/main_web.cpp", "platform/web/web_front_end.h", True),
        ("app/menu/game_index.cpp", "platform/web/web_prefs.h", False),
        ("platform/web/web_front_end.cpp", "platform/sdl/gl_renderer.h", True),
        ("platform/web/web_front_end.cpp", "app/core/user_data.h", False),
        ("platform/sqlite/sqlite_prefs.cpp", "base/prefs.h", True),
        ("platform/sqlite/sqlite_prefs.cpp", "app/core/user_data.h", False),
    ]

    def test_cases(self):
        for src, inc, allowed in self.CASES:
            with self.subTest(src=src, inc=inc):
                self.assertTrue((ROOT / inc).exists(), inc)
                self.assertEqual(check_layers.problem(src, inc) is None, allowed, check_layers.problem(src, inc))

    def test_the_tree_follows_the_rules(self):
        self.assertEqual(check_layers.main(), 0)


if __name__ == "__main__":
    unittest.main()
