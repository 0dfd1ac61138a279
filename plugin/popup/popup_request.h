#pragma once

// What the plug-in object asks of the popup (QuorvelWindow::handle_request). Only the news
// count answers something; every other code answers -1.
enum class PopupRequest : int {
    show = 0,
    take_screenshot = 1,
    export_menu = 2,
    open_gallery = 3,
    open_preferences = 4,
    open_products_page = 5,
    save_settings = 6,
    news_count = 7,
};
