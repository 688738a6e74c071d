import { MessageCircleMore } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChat = lucideDrawing(MessageCircleMore, "qvChat");
