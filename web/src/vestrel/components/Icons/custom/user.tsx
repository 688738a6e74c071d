import { User } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvUser = lucideDrawing(User, "qvUser");
